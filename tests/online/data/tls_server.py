#!/usr/bin/env python3
"""A download server for the online tests: https on 127.0.0.1 with the certificate the test
made, serving the files below ROOT. It prints "PORT <n>" once it listens and stops by itself
when its standard input closes (the test process has gone) or after LIFETIME seconds.

  GET  /scripts/trelm_get_versions.asp?name=N      ROOT/versions.txt
  GET  /scripts/trelm_download_file.asp?file=F     ROOT/files/F, 404 when missing; F starting
       with "redirect-http/" or "redirect-https/" is redirected to the rest of F over that
       scheme, "status500" answers 500 with a page, "stall" sends half and waits
  POST /scripts/trelm_receive_file.asp?target=T    saved as ROOT/uploads/T; while
       ROOT/close-first holds a number above 0 the connection is closed without answer and
       the number counted down
Every request line is appended to ROOT/requests.log."""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

ROOT, CERT, KEY = sys.argv[1], sys.argv[2], sys.argv[3]
LIFETIME = float(sys.argv[4]) if len(sys.argv) > 4 else 300.0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def log_request_line(self):
        with open(os.path.join(ROOT, "requests.log"), "a") as f:
            f.write(self.command + " " + self.path + "\n")

    def answer(self, code, body=b"", headers=None):
        self.send_response(code)
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.log_request_line()
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        if url.path == "/scripts/trelm_get_versions.asp":
            path = os.path.join(ROOT, "versions.txt")
        elif url.path == "/scripts/trelm_download_file.asp":
            name = query.get("file", [""])[0]
            port = self.server.server_address[1]
            for scheme in ("http", "https"):
                prefix = "redirect-" + scheme + "/"
                if name.startswith(prefix):
                    target = "%s://127.0.0.1:%d/scripts/trelm_download_file.asp?file=%s" % (
                        scheme, port, urllib.parse.quote(name[len(prefix):], safe=""))
                    self.answer(302, b"moved", {"Location": target})
                    return
            if name == "status500":
                self.answer(500, b"<html>server error</html>")
                return
            if name == "stall":
                self.send_response(200)
                self.send_header("Content-Length", "1000")
                self.end_headers()
                self.wfile.write(b"x" * 500)
                self.wfile.flush()
                time.sleep(10)
                return
            path = os.path.join(ROOT, "files", name)
        else:
            path = ""
        if not path or not os.path.isfile(path):
            self.answer(404, b"<html>not found</html>")
            return
        with open(path, "rb") as f:
            self.answer(200, f.read(), {"Content-Type": "application/octet-stream"})

    def do_POST(self):
        self.log_request_line()
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        counter = os.path.join(ROOT, "close-first")
        if os.path.isfile(counter):
            with open(counter) as f:
                left = int(f.read().strip() or "0")
            if left > 0:
                with open(counter, "w") as f:
                    f.write(str(left - 1))
                self.close_connection = True
                self.connection.shutdown(2)
                return
        if url.path != "/scripts/trelm_receive_file.asp":
            self.answer(404)
            return
        target = urllib.parse.parse_qs(url.query).get("target", [""])[0]
        os.makedirs(os.path.join(ROOT, "uploads"), exist_ok=True)
        with open(os.path.join(ROOT, "uploads", os.path.basename(target)), "wb") as f:
            f.write(body)
        self.answer(200, b"OK")


def stop_with_parent():
    sys.stdin.read()
    os._exit(0)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=stop_with_parent, daemon=True).start()
threading.Timer(LIFETIME, lambda: os._exit(0)).start()
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
