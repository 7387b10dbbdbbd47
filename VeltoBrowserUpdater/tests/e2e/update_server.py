#!/usr/bin/env python3
"""The update server of the updater's end-to-end test, on 127.0.0.1 only.

Answers GET /korvid/autoupdate/execute?r=CODE with the licence (Shift-JIS) and
GET /korvid/autoupdate/agreed?r=CODE with the archive, paced so that the
download can be seen. Writes its port to --port-file and one line per request
(and "done PATH" when an answer was sent whole) to --log; stops by itself after
--lifetime seconds.
"""
import argparse
import http.server
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--archive", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--code", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--pace", type=float, default=0.05, help="seconds between 64 KiB pieces")
    args = parser.parse_args()
    archive = open(args.archive, "rb").read()
    licence = open(args.licence, "rb").read()
    log = open(args.log, "a", buffering=1)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def do_GET(self):
            log.write("request %s\n" % self.path)
            answers = {
                "/korvid/autoupdate/execute?r=" + args.code: (licence, 0),
                "/korvid/autoupdate/agreed?r=" + args.code: (archive, args.pace),
            }
            if self.path not in answers:
                self.send_error(404)
                return
            body, pace = answers[self.path]
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            for start in range(0, len(body), 65536):
                self.wfile.write(body[start:start + 65536])
                self.wfile.flush()
                if pace:
                    time.sleep(pace)
            log.write("done %s\n" % self.path)

        def log_message(self, *unused):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(args.port_file, "w") as port_file:
        port_file.write(str(server.server_address[1]))
    threading.Timer(args.lifetime, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
