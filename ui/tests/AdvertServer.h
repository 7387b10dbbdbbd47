// The store's web server as the banner's tests and benchmark need it: a
// local server that answers each path in its table with status 200 and that
// body, and any other path with 404 and a picture (so that only the status
// tells the error page from a picture), and the advert list's text.
#pragma once

#include "LocalHttpServer.h"
#include "PictureBytes.h"
#include "StoreServer.h"

#include <map>
#include <string>
#include <vector>

// The store at 127.0.0.1 on the port.
inline CStoreServer LocalStore(unsigned short port)
{
    return CStoreServer(L"http", CString(("127.0.0.1:" + std::to_string(port)).c_str()));
}

// A server that sends the head of a long advert list, signals the event and
// then sends 4 KB more every 20 ms until the client goes away.
inline LocalHttpServer::Handler TricklingList(HANDLE asked)
{
    return [asked](LocalHttpServer& self, SOCKET client, const std::string&) {
        ::SetEvent(asked);
        if (!LocalHttpServer::SendAll(client, "HTTP/1.0 200 OK\r\nContent-Length: 250000\r\n\r\n<banner>")) return;
        while (self.Pause(20) && LocalHttpServer::SendAll(client, std::string(4096, ' '))) {
        }
    };
}

class AdvertServer {
public:
    AdvertServer()
        : server_([this](LocalHttpServer&, SOCKET client, const std::string& request) {
              const auto found = files.find(LocalHttpServer::RequestPath(request));
              LocalHttpServer::SendAll(client, found == files.end() ? LocalHttpServer::Response(404, MakeBmp(8, 8, RGB(0, 0, 0)))
                                                                    : LocalHttpServer::Response(200, found->second));
          }, 120000)
    {
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server_.Port()) + path; }
    CStoreServer Store() const { return LocalStore(server_.Port()); }
    const LocalHttpServer& Server() const { return server_; }

    // The advert list: a banner with the interval and one item per picture
    // path, each linking to "/go" + the path on this server.
    void SetList(const std::string& interval, const std::vector<std::string>& pictures)
    {
        std::string list = "<banner interval=\"" + interval + "\">";
        for (const std::string& path : pictures)
            list += "<item image=\"" + Url(path) + "\" link=\"" + Url("/go" + path) + "\"/>";
        files["/korvid/advert.txt"] = list + "</banner>";
    }

    // Set before the download starts; read by the server's thread.
    std::map<std::string, std::string> files;

private:
    LocalHttpServer server_;
};
