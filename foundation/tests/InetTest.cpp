#include "LocalHttpServer.h"

#include "Inet.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

class InetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearProxyVariables();
        cancel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        trigger = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ASSERT_TRUE(cancel && trigger);
    }
    void TearDown() override
    {
        CloseHandle(cancel);
        CloseHandle(trigger);
    }

    static std::string Url(const LocalHttpServer& server, const std::string& object = "/file")
    {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + object;
    }

    HANDLE cancel = nullptr;
    // For the server to tell the test how far it got.
    HANDLE trigger = nullptr;
};

// Bytes that differ from one position to the next, zeros included.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

LocalHttpServer::Handler Answer(int status, std::string body)
{
    return [status, body](LocalHttpServer&, SOCKET client, const std::string&) {
        LocalHttpServer::SendAll(client, LocalHttpServer::Response(status, body));
    };
}

// Signals the cancel event from another thread once the trigger is signalled.
class CancelOn {
public:
    CancelOn(HANDLE trigger, HANDLE cancel) : events_{trigger, cancel}
    {
        thread_ = CreateThread(nullptr, 0, Run, events_, 0, nullptr);
    }
    ~CancelOn()
    {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }

private:
    static DWORD WINAPI Run(void* events)
    {
        HANDLE* pair = static_cast<HANDLE*>(events);
        if (WaitForSingleObject(pair[0], 10000) == WAIT_OBJECT_0) SetEvent(pair[1]);
        return 0;
    }

    HANDLE events_[2];
    HANDLE thread_;
};

} // namespace

TEST_F(InetTest, BodiesArriveByteForByte)
{
    for (size_t size : {size_t(0), size_t(4095), size_t(4096), size_t(4097), size_t(1024 * 1024)}) {
        std::string body = Pattern(size);
        LocalHttpServer server(Answer(200, body));
        CInet inet;
        EXPECT_TRUE(inet.Get(Url(server, "/data?size=" + std::to_string(size)), cancel)) << size;
        EXPECT_EQ(200u, inet.httpStatus) << size;
        EXPECT_FALSE(inet.timedOut);
        EXPECT_TRUE(inet.response == body) << size << " bytes, got " << inet.response.size();
        EXPECT_EQ(0u, server.LastRequest().find("GET /data?size=" + std::to_string(size) + " HTTP/1.0\r\n"))
            << server.LastRequest();
    }
}

TEST_F(InetTest, ErrorPagesAreDeliveredWithTheirStatus)
{
    LocalHttpServer server(Answer(404, "<html>not here</html>"));
    CInet inet;
    inet.response = "left over";
    EXPECT_TRUE(inet.Get(Url(server), cancel));
    EXPECT_EQ(404u, inet.httpStatus);
    EXPECT_EQ("<html>not here</html>", inet.response);
}

TEST_F(InetTest, SchemesAreCheckedBeforeAnyTraffic)
{
    LocalHttpServer server(Answer(200, "ok"));
    std::string port = std::to_string(server.Port());
    CInet inet;
    for (const std::string& url : {"ftp://127.0.0.1:" + port + "/file", std::string("file:///C:/windows/win.ini"),
                                   "http://127.0.0.1:" + port + "/" + std::string(600, 'x'), std::string("not a url")}) {
        EXPECT_FALSE(inet.Get(url, cancel)) << url;
        EXPECT_EQ(0u, inet.httpStatus) << url;
    }
    EXPECT_EQ(0, server.Connections());

    EXPECT_TRUE(inet.Get("HTTP://127.0.0.1:" + port + "/upper", cancel));
    EXPECT_EQ("ok", inet.response);
    EXPECT_EQ(1, server.Connections());
}

TEST_F(InetTest, TooLongBodiesFail)
{
    LocalHttpServer server(Answer(200, Pattern(10000)));
    CInet inet;
    inet.maxResponseSize = 9999;
    EXPECT_FALSE(inet.Get(Url(server), cancel));
    inet.maxResponseSize = 10000;
    EXPECT_TRUE(inet.Get(Url(server), cancel));
}

TEST_F(InetTest, ASilentServerTimesOut)
{
    LocalHttpServer server([](LocalHttpServer& self, SOCKET, const std::string&) { self.Pause(20000); }, 25000);
    CInet inet;
    ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(inet.Get(Url(server), cancel));
    ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_TRUE(inet.timedOut);
    EXPECT_GE(elapsed, 4500u);
    EXPECT_LT(elapsed, 15000u);
}

TEST_F(InetTest, CancelWhileWaitingForTheAnswerEndsTheTransfer)
{
    HANDLE asked = trigger;
    LocalHttpServer server([asked](LocalHttpServer& self, SOCKET, const std::string&) {
        SetEvent(asked);
        self.Pause(20000);
    }, 25000);
    CancelOn canceller(asked, cancel);
    CInet inet;
    ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(inet.Get(Url(server), cancel));
    // Wine does not abort a pending send when its handle closes; the request's
    // own time limit ends it.
    EXPECT_LT(GetTickCount64() - start, 10000u);
    EXPECT_FALSE(inet.timedOut);
    EXPECT_EQ(0u, inet.httpStatus);
}

TEST_F(InetTest, CancelDuringTheBodyEndsTheTransfer)
{
    HANDLE started = trigger;
    LocalHttpServer server([started](LocalHttpServer& self, SOCKET client, const std::string&) {
        std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 10000000\r\n\r\n";
        if (!LocalHttpServer::SendAll(client, head + Pattern(8192)) || !self.Pause(300)) return;
        // By now the client has read the first part and waits for more.
        SetEvent(started);
        // The rest trickles in until the client goes away.
        while (self.Pause(20) && LocalHttpServer::SendAll(client, Pattern(4096))) {
        }
    });
    CancelOn canceller(started, cancel);
    CInet inet;
    ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(inet.Get(Url(server), cancel));
    EXPECT_LT(GetTickCount64() - start, 5000u);
    EXPECT_FALSE(inet.timedOut);
    EXPECT_EQ(200u, inet.httpStatus);
    EXPECT_GE(inet.response.size(), 8192u);
    EXPECT_LT(inet.response.size(), 10000000u);
}

// A server that sends its body a byte at a time, slower than the chunks are
// read, cannot hold the transfer past a cancel.
TEST_F(InetTest, CancelDuringASlowTrickleEndsTheTransfer)
{
    HANDLE started = trigger;
    LocalHttpServer server([started](LocalHttpServer& self, SOCKET client, const std::string&) {
        if (!LocalHttpServer::SendAll(client, "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\nx") || !self.Pause(300))
            return;
        // By now the client reads the body.
        SetEvent(started);
        for (int sent = 0; sent < 100 && self.Pause(100) && LocalHttpServer::SendAll(client, "x"); ++sent) {
        }
    });
    CancelOn canceller(started, cancel);
    CInet inet;
    ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(inet.Get(Url(server), cancel));
    EXPECT_LT(GetTickCount64() - start, 3000u);
    EXPECT_EQ(200u, inet.httpStatus);
    EXPECT_LT(inet.response.size(), 100u);
}

namespace {

// Transfers one after another on a thread of their own until stopped.
struct Beside {
    std::string url;
    std::string body;
    HANDLE stop;
    int done = 0;
    int failed = 0;

    static DWORD WINAPI Run(void* self)
    {
        auto* b = static_cast<Beside*>(self);
        HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        CInet inet;
        while (WaitForSingleObject(b->stop, 0) == WAIT_TIMEOUT) {
            ++b->done;
            if (!inet.Get(b->url, never) || inet.response != b->body) ++b->failed;
        }
        CloseHandle(never);
        return 0;
    }
};

} // namespace

// A cancel that comes before the worker has started, while it connects or
// while it sends ends each transfer without touching a handle that another
// transfer may by then have been given: a second transfer running beside
// the cancelled ones meanwhile gets every body whole, and the object serves
// a complete transfer afterwards.
TEST_F(InetTest, CancelsAtOnceLeaveOtherTransfersAlone)
{
    LocalHttpServer server(Answer(200, "ok"), 120000);
    const std::string url = Url(server);
    const std::string body = Pattern(20000);
    LocalHttpServer other(Answer(200, body), 120000);
    Beside beside{Url(other), body, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    ASSERT_TRUE(beside.stop);
    HANDLE thread = CreateThread(nullptr, 0, Beside::Run, &beside, 0, nullptr);
    ASSERT_TRUE(thread);

    CInet inet;
    ULONGLONG start = GetTickCount64();
    for (int round = 0; round < 40; ++round) {
        // Half the rounds are cancelled before Get, the rest by another thread
        // a moment after the worker has started.
        if (round % 2 == 0) {
            SetEvent(cancel);
            EXPECT_FALSE(inet.Get(url, cancel)) << round;
        } else {
            SetEvent(trigger);
            CancelOn canceller(trigger, cancel);
            inet.Get(url, cancel);
        }
        EXPECT_FALSE(inet.timedOut) << round;
        ResetEvent(cancel);
        ResetEvent(trigger);
    }
    EXPECT_LT(GetTickCount64() - start, 30000u);
    SetEvent(beside.stop);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(beside.stop);
    EXPECT_GT(beside.done, 0);
    EXPECT_EQ(0, beside.failed) << "of " << beside.done;

    EXPECT_TRUE(inet.Get(url, cancel));
    EXPECT_EQ("ok", inet.response);
}
