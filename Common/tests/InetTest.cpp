/*
 * Drives the HTTP client end to end against TestHttpServer on the loopback address: each test
 * points the shared client settings at a server's ephemeral port, sends requests through InetGet
 * or CInet, and compares the failure text, status, body and the raw request the server recorded.
 * The fixture saves the global InetSettings before each test and restores them after, so ports,
 * limits and the CA file set by one test do not carry into the next. A throwaway CA and three
 * server certificates are made once per suite with the openssl command and deleted when the suite
 * ends.
 */
#include "Inet.h"
#include "InetConnection.h"

#include "support/ScratchFolder.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const std::string OK_HEADER = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n";

std::string RandomBytes(size_t size)
{
    // Seeding with the size makes the bytes the same on every run; only the low 8 bits of each
    // 32-bit draw are kept, so any byte value can occur, NUL included.
    std::mt19937 random(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Returns the message of a std::runtime_error thrown by call, or the marker "(no failure)" when
// call returns; other exception types pass through to the test.
std::string FailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no failure)";
}

class InetTest : public testing::Test {
protected:
    // The settings are global and tests change ports, limits and the CA file, so the copy taken
    // here is written back in TearDown.
    void SetUp() override { saved_ = zel::GetInetSettings(); }
    void TearDown() override { zel::GetInetSettings() = saved_; }

    // Points the client's HTTP or HTTPS port at the server.
    void Use(const TestHttpServer& server, bool tls = false)
    {
        (tls ? zel::GetInetSettings().httpsPort : zel::GetInetSettings().httpPort) = server.Port();
    }

    // A test CA, a server certificate it signed for 127.0.0.1, one it signed
    // for another host, and a self-signed one; made once with the openssl command.
    static void SetUpTestSuite()
    {
        // Held statically so the files last for the whole suite; TearDownTestSuite deletes the
        // folder.
        certificates_ = std::make_unique<ScratchFolder>();
        std::string script =
            "cd '" + certificates_->path().string() + "' && "
            "KEY='-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes' && "
            "openssl req -x509 $KEY -keyout ca.key -out ca.pem -days 2 -subj /CN=KorvidTestCA && "
            "for n in good:IP:127.0.0.1 other:DNS:other.example; do name=${n%%:*}; "
            "openssl req $KEY -keyout $name.key -out $name.csr -subj /CN=$name && "
            "echo subjectAltName=${n#*:} > $name.ext && "
            "openssl x509 -req -in $name.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
            "-extfile $name.ext -out $name.pem || exit 1; done && "
            "openssl req -x509 $KEY -keyout self.key -out self.pem -days 2 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1";
        // The script runs in a subshell with its output discarded; any failing openssl step makes
        // the exit status nonzero and fails the suite setup.
        ASSERT_EQ(0, std::system(("(" + script + ") >/dev/null 2>&1").c_str())) << "openssl could not make the test CA";
    }
    static void TearDownTestSuite() { certificates_.reset(); }
    static TestHttpServer::Tls Certificate(const std::string& name)
    {
        // Pairs name.pem with name.key in the certificate folder, e.g. "good" gives good.pem and
        // good.key.
        return {*certificates_ / (name + ".pem"), *certificates_ / (name + ".key")};
    }
    // The CA that signed good and other; self is not chained to it.
    static std::string CaFile() { return *certificates_ / "ca.pem"; }

    static std::unique_ptr<ScratchFolder> certificates_;
    zel::InetSettings saved_;
};

std::unique_ptr<ScratchFolder> InetTest::certificates_;

} // namespace

TEST_F(InetTest, RefusesOtherSchemesAndUnsafeUrlsWithoutTraffic)
{
    // The scheme must start the URL and be lower case; a space, CR/LF or the DEL byte anywhere
    // makes the URL invalid.
    struct Case {
        const char* url;
        const char* failure;
    } cases[] = {
        {"ftp://127.0.0.1/x", "Unsupported scheme."},
        {"see http://127.0.0.1/x", "Unsupported scheme."},
        {"HTTP://127.0.0.1/x", "Unsupported scheme."},
        {"http://127.0.0.1/a b", "Invalid URL."},
        {"http://127.0.0.1/a\r\nX-Injected: 1", "Invalid URL."},
        {"https://127.0.0.1/\x7F", "Invalid URL."},
    };
    for (const Case& c : cases) {
        // No server is running, so InetGet must refuse by throwing before any connection, with
        // exactly this message.
        EXPECT_EQ(c.failure, FailureOf([&] { InetGet(c.url, 5, nullptr); })) << c.url;
        CInet inet;
        // CInet::Get reports the same refusal as false, and Connected stays false.
        EXPECT_FALSE(inet.Get(std::string(c.url), 5)) << c.url;
        EXPECT_FALSE(inet.Connected());
    }
}

TEST_F(InetTest, BodiesArriveByteForByte)
{
    // Sizes cover an empty body, one byte, each side of 4096, and 1u << 20 = 1048576 bytes.
    for (size_t size : {0u, 1u, 4095u, 4096u, 4097u, 100000u, 1u << 20}) {
        std::string body = RandomBytes(size);
        TestHttpServer server(OK_HEADER + body);
        Use(server);
        int status = 0;
        // The query string must reach the server unchanged as part of the request target.
        std::string received = InetGet("http://127.0.0.1/a/b?x=1", 5, &status);
        EXPECT_EQ(body.size(), received.size());
        EXPECT_TRUE(body == received) << size << " bytes";
        EXPECT_EQ(200, status);
        // The request is only the request line and a Host header carrying the test port.
        EXPECT_EQ("GET /a/b?x=1 HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n\r\n",
                  server.Request());
    }
}

TEST_F(InetTest, GetWithoutPathAsksForTheRoot)
{
    TestHttpServer server("HTTP/1.0 200 OK\r\n\r\nroot");
    Use(server);
    CInet inet;
    // A URL with nothing after the host must still send "/" as the target.
    ASSERT_TRUE(inet.Get(CFString("http://127.0.0.1"), 5));
    EXPECT_EQ("GET / HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n\r\n", server.Request());
    // URL() is expected to give the host alone, and Header() only the status line, without line
    // ends or the blank line.
    EXPECT_EQ("127.0.0.1", inet.URL());
    EXPECT_EQ("HTTP/1.0 200 OK", inet.Header());
    EXPECT_EQ("root", inet.Body());
    EXPECT_EQ(200, inet.Status());
    EXPECT_TRUE(inet.Connected());
    EXPECT_FALSE(inet.TimedOut());
}

TEST_F(InetTest, PostSendsTheFormBody)
{
    TestHttpServer server("HTTP/1.0 201 Created\r\n\r\ndone");
    Use(server);
    CInet inet;
    // The encoded form is "a=%E6%97%A5": 2 + 3 × 3 = 11 bytes, the Content-Length expected below.
    ASSERT_TRUE(inet.Post(CFString("http://127.0.0.1/form"), CFString("a=") + CInet::URLEncode(CFString("\xE6\x97\xA5")), 5));
    // Content-Length counts only the form; the CRLF the client sends after it is left out of the
    // count, and TestHttpServer waits for it as well.
    EXPECT_EQ("POST /form HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(server.Port())
                  + "\r\nContent-Type: application/x-www-form-urlencoded; charset=utf-8\r\nContent-Length: 11\r\n\r\n"
                    "a=%E6%97%A5\r\n",
              server.Request());
    EXPECT_EQ(201, inet.Status());
    EXPECT_EQ("done", inet.Body());
}

TEST_F(InetTest, HeaderEndsAtTheFirstBlankLineOfEitherKind)
{
    // Whichever blank line comes first, CRLF CRLF or LF LF, ends the header, and later blank lines
    // belong to the body; with no blank line the whole response is the body, and then, as with a
    // non-numeric code, the status is left untouched.
    struct Case {
        std::string response;
        std::string body;
        int status;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nline1\n\nline2", "line1\n\nline2", 200},
        {"HTTP/1.0 200 OK\nA: b\n\nbody\r\n\r\nmore", "body\r\n\r\nmore", 200},
        {"HTTP/1.0 404 Not Found\r\n\r\nmissing", "missing", 404},
        {"no blank line at all\r\n", "no blank line at all\r\n", 7},
        {"HTTP/1.0 2x0 Odd\r\n\r\nodd", "odd", 7},
    };
    for (const Case& c : cases) {
        TestHttpServer server(c.response);
        Use(server);
        // Preset to 7 so a case where InetGet does not write the status shows up as 7.
        int status = 7;
        EXPECT_EQ(c.body, InetGet("http://127.0.0.1/", 5, &status)) << c.response;
        EXPECT_EQ(c.status, status) << c.response;
    }
}

TEST_F(InetTest, ASilentServerTimesOut)
{
    // With the inactivity limit at 1 s, the 5000 s timeout argument must not be what ends the
    // wait.
    zel::GetInetSettings().inactivitySeconds = 1;
    // A silent server accepts and reads but never answers, holding the connection up to its 5 s
    // lifetime.
    TestHttpServer server("", TestHttpServer::Mode::Silent, nullptr, 5);
    Use(server);
    auto start = std::chrono::steady_clock::now();
    CInet inet;
    EXPECT_FALSE(inet.Get(std::string("http://127.0.0.1/"), 5000));
    EXPECT_TRUE(inet.TimedOut());
    // The TCP connection succeeded; only the wait for an answer timed out.
    EXPECT_TRUE(inet.Connected());
    // Under 4 s shows the 1 s inactivity limit ended the wait, not the server's 5 s lifetime.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));

    // A handshake that is never answered is bounded the same way.
    TestHttpServer mute("", TestHttpServer::Mode::Silent, nullptr, 5);
    // The silent server speaks no TLS, so the client's handshake waits for a reply that never
    // comes.
    Use(mute, true);
    EXPECT_EQ("timeout", FailureOf([] { InetGet("https://127.0.0.1/", 5000, nullptr); }));
}

TEST_F(InetTest, ResponsesBeyondTheCapAreRefused)
{
    // A 20000-byte body is twice the 10000-byte cap.
    zel::GetInetSettings().maxResponseBytes = 10000;
    TestHttpServer server(OK_HEADER + std::string(20000, 'x'));
    Use(server);
    EXPECT_EQ("Response too large.", FailureOf([] { InetGet("http://127.0.0.1/", 5, nullptr); }));
}

TEST_F(InetTest, RefusedConnectionFails)
{
    // Binding to port 0 on loopback gets a free port from the kernel; closing the socket leaves
    // nothing listening there, so the connect is refused.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    zel::GetInetSettings().httpPort = ntohs(address.sin_port);
    // Failures name the system call that failed.
    EXPECT_EQ("connect", FailureOf([] { InetGet("http://127.0.0.1/", 5, nullptr); }));
    // Names under .invalid do not resolve, so the lookup fails before any connect.
    EXPECT_EQ("getaddrinfo", FailureOf([] { InetGet("http://no-such-host.invalid/", 5, nullptr); }));
}

TEST_F(InetTest, NamesAreResolvedForEveryAddressFamily)
{
    // A bare system (a minimal chroot without /etc/hosts) may resolve no name at all.
    addrinfo* found = nullptr;
    // The test needs localhost to resolve at all; where it does not, the test is skipped instead
    // of failed.
    if (getaddrinfo("localhost", nullptr, nullptr, &found) != 0) GTEST_SKIP() << "\"localhost\" does not resolve here";
    freeaddrinfo(found);
    TestHttpServer server("HTTP/1.0 200 OK\r\n\r\nnamed");
    Use(server);
    EXPECT_EQ("named", InetGet("http://localhost/", 5, nullptr));
    // The Host header keeps the name as written in the URL.
    EXPECT_EQ("GET / HTTP/1.0\r\nHost: localhost:" + std::to_string(server.Port()) + "\r\n\r\n", server.Request());
}

TEST_F(InetTest, ABodyOfAnotherLengthThanAnnouncedFails)
{
    std::string body = RandomBytes(5000);
    // Every case sends the same 5000 body bytes: a length above or below 5000 is incomplete, a
    // length with a non-digit is invalid, the header name matches in any case with no space after
    // the colon and a trailing space, and X-Content-Length is not taken for it.
    struct Case {
        std::string response;
        const char* failure;
    } cases[] = {
        // The server closes early: only part of the announced body arrives.
        {"HTTP/1.0 200 OK\r\nContent-Length: 10000\r\n\r\n" + body, "Incomplete response."},
        {"HTTP/1.0 200 OK\r\nContent-Length: 4999\r\n\r\n" + body, "Incomplete response."},
        {"HTTP/1.0 200 OK\r\nContent-Length: 5x\r\n\r\n" + body, "Invalid Content-Length."},
        {"HTTP/1.0 200 OK\r\ncontent-LENGTH:5000 \r\n\r\n" + body, "(no failure)"},
        {"HTTP/1.0 200 OK\r\nX-Content-Length: 1\r\n\r\n" + body, "(no failure)"},
    };
    for (const Case& c : cases) {
        TestHttpServer server(c.response);
        Use(server);
        // Only the first 40 characters of the response are shown, enough to tell the cases apart.
        EXPECT_EQ(c.failure, FailureOf([] { InetGet("http://127.0.0.1/", 5, nullptr); })) << c.response.substr(0, 40);
    }
    // CInet::Get must report the short body as failure too.
    TestHttpServer server(cases[0].response);
    Use(server);
    CInet inet;
    EXPECT_FALSE(inet.Get(std::string("http://127.0.0.1/"), 5));
}

TEST_F(InetTest, ASlowServerIsReadToTheEnd)
{
    // Each pause is shorter than the inactivity limit, their sum longer.
    zel::GetInetSettings().inactivitySeconds = 1;
    std::string body = RandomBytes(6000);
    TestHttpServer::Pace pace{};
    pace.pieceBytes = 1000;
    // The 41 header bytes plus 6000 body bytes go out as 7 pieces with 6 pauses: each 300 ms pause
    // is under the 1 s limit, while together they take 1.8 s.
    pace.pieceDelayMs = 300;
    TestHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 6000\r\n\r\n" + body, TestHttpServer::Mode::Answer,
                          nullptr, 10, pace);
    Use(server);
    EXPECT_TRUE(body == InetGet("http://127.0.0.1/", 5, nullptr));
}

TEST_F(InetTest, ALongRequestIsSentWholeToASlowReader)
{
    // The server reads only after the send time limit has passed once: the
    // first send returns with part of the bytes, and the rest must follow.
    zel::GetInetSettings().inactivitySeconds = 1;
    TestHttpServer::Pace pace{};
    // 1500 ms is longer than the 1 s inactivity limit, so the client's first send times out with
    // bytes still unsent.
    pace.readDelayMs = 1500;
    TestHttpServer server("HTTP/1.0 200 OK\r\n\r\nthanks", TestHttpServer::Mode::Answer, nullptr, 10, pace);
    Use(server);
    // 16 << 20 = 16777216 bytes, far more than the socket buffers hold while nobody reads.
    std::string form(16 << 20, 'a');
    CInet inet;
    ASSERT_TRUE(inet.Post(std::string("http://127.0.0.1/form"), form, 5));
    EXPECT_EQ("thanks", inet.Body());
    std::string request = server.Request();
    ASSERT_GT(request.size(), form.size() + 2);
    // The request must end with the whole form and its CRLF, so every byte left after the first
    // send must have followed.
    EXPECT_EQ(form + "\r\n", request.substr(request.size() - form.size() - 2));
}

TEST_F(InetTest, HttpsChecksTheCertificateAndHostName)
{
    // The client trusts only the test CA for these requests.
    zel::GetInetSettings().caFile = CaFile();
    std::string body = RandomBytes(50000);
    {
        TestHttpServer::Tls good = Certificate("good");
        TestHttpServer server(OK_HEADER + body, TestHttpServer::Mode::Answer, &good);
        Use(server, true);
        int status = 0;
        EXPECT_TRUE(body == InetGet("https://127.0.0.1/secure", 5, &status));
        EXPECT_EQ(200, status);
        EXPECT_EQ("GET /secure HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n\r\n",
                  server.Request());
    }
    for (const char* refused : {"self", "other"}) {
        TestHttpServer::Tls bad = Certificate(refused);
        TestHttpServer server(OK_HEADER + body, TestHttpServer::Mode::Answer, &bad, 5);
        Use(server, true);
        EXPECT_EQ("SSL_connect", FailureOf([] { InetGet("https://127.0.0.1/secure", 5, nullptr); })) << refused;
        // No request bytes reached the server after the failed handshake.
        EXPECT_EQ("", server.Request());
    }
    // Without the CA file the test CA is not trusted, so even the good certificate is refused.
    zel::GetInetSettings().caFile.clear();
    TestHttpServer::Tls good = Certificate("good");
    TestHttpServer server(OK_HEADER + body, TestHttpServer::Mode::Answer, &good, 5);
    Use(server, true);
    EXPECT_EQ("SSL_connect", FailureOf([] { InetGet("https://127.0.0.1/secure", 5, nullptr); }));
}

TEST(InetEncodeTest, EncodesAllButLettersAndDigits)
{
    // Everything but ASCII letters and digits is encoded, as uppercase %XX, including -, . and _.
    EXPECT_EQ("a%20b%26c%7E", CInet::URLEncode(std::string("a b&c~")));
    EXPECT_EQ("%2D%2E%5FAz09", CInet::URLEncode(std::string("-._Az09")));
    EXPECT_EQ(CFString("%E6%97%A5"), CInet::URLEncode(CFString("\xE6\x97\xA5")));
    // The length 2 keeps the NUL byte in the string; NUL and 0xFF encode like any other byte.
    EXPECT_EQ("%00%FF", CInet::URLEncode(std::string("\0\xFF", 2)));
}
