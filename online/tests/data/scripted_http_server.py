#!/usr/bin/env python3
# A local HTTP(S) server for the tests: answers each request with the next scripted answer and logs it.
# Usage: scripted_http_server.py ANSWERS.json LOG [CERT KEY]; prints its port on the first line.
import json
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, HTTPServer

answers = json.load(open(sys.argv[1]))
log_path = sys.argv[2]
served = 0


class Handler(BaseHTTPRequestHandler):
    def do_POST(self):
        global served
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        with open(log_path, "a") as log:
            log.write(json.dumps({"path": self.path, "body": body,
                                  "type": self.headers.get("Content-Type", "")}) + "\n")
        answer = answers[min(served, len(answers) - 1)]
        served += 1
        time.sleep(answer.get("delay", 0))
        data = answer.get("body", "").encode("utf-8")
        try:
            self.send_response(answer.get("status", 200))
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


server = HTTPServer(("127.0.0.1", 0), Handler)
if len(sys.argv) > 4:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
