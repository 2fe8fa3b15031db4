#!/usr/bin/env python3
"""A stand-in for Vornix's web service, for tests only.

Listens on 127.0.0.1 only: one plain HTTP port and one TLS port whose
certificate is self-signed (a client that verifies certificates must refuse it).
It writes "http=<port> https=<port>" to the file named by --port-file once both
listen, and serves until it is killed.

Every test works in a namespace of its own: the first path segment. Under it the
program's requests are answered from the replies the test scripted for each path;
the control API (under /_control/<namespace>/) scripts replies, builds ZIP
archives from a description and reads back every request the namespace received.

Control API (JSON bodies):
  POST /_control/<ns>/reply   {"path": "scripts/app/infoRetriever.php", "status": 200,
                               "body": "<text>" | "body_base64": "...",
                               "content_type": "...", "fault": {...}}
  POST /_control/<ns>/zip     {"path": "...", "entries": [{"name": "A/b.txt", "text": "..."},
                               {"name": "A/big.bin", "size": 1000000},
                               {"name": "A/link", "symlink": "/etc"},
                               {"name": "____", "stored_name_base64": "..."}], "fault": {...}}
                              ("stored_name_base64": the bytes the archive stores as the
                              entry's name, as long as "name", which may not be UTF-8;
                              "utf8_flag": true sets the entry's UTF-8 flag, bit 11)
  GET  /_control/<ns>/requests  -> [{"method", "path", "query", "headers", "body_base64"}...]

Faults (the "fault" object, keys may combine):
  "bytes_per_second": n   throttle the body
  "stall_after": n        send n body bytes, then send nothing more (until the client leaves or 60 s)
  "cut_after": n          announce the full length, send n bytes and close
  "length": n             announce this length whatever the body
  "no_length": true       announce no length, close after the body
  "fail_once": true       the first request of the path gets a 500 HTML page
  "redirects": n          answer with n redirects to the same path before the reply
Unscripted paths of a namespace: a probe of the namespace root answers 200 "ok";
anything else gets a 404 HTML page.
"""

import argparse
import base64
import io
import json
import os
import socket
import ssl
import stat
import struct
import sys
import threading
import time
import zipfile
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MAX_STALL_SECONDS = 60
MAX_BODY_BYTES = 512 * 1024 * 1024

lock = threading.Lock()
replies = {}     # (namespace, path) -> reply dict
requests = {}    # namespace -> list of recorded requests
served = {}      # (namespace, path) -> count of requests served


def build_zip(entries):
    """A ZIP archive from a list of entry descriptions."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry in entries:
            info = zipfile.ZipInfo(entry["name"], date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            if "symlink" in entry:
                info.create_system = 3
                info.external_attr = (stat.S_IFLNK | 0o777) << 16
                archive.writestr(info, entry["symlink"])
            elif entry["name"].endswith("/"):
                info.external_attr = (stat.S_IFDIR | 0o755) << 16
                archive.writestr(info, b"")
            elif "size" in entry:
                info.create_system = 3
                info.external_attr = (stat.S_IFREG | 0o644) << 16
                fill = entry.get("fill", "zero")
                size = int(entry["size"])
                if fill == "random":
                    data = os.urandom(size)
                    archive.writestr(info, data)
                else:
                    archive.writestr(info, b"\0" * size)
            else:
                info.create_system = 3
                info.external_attr = (stat.S_IFREG | 0o644) << 16
                archive.writestr(info, entry.get("text", "").encode("utf-8"))
    return store_names(buffer.getvalue(), entries)


UTF8_NAME_FLAG = 1 << 11


def store_names(data, entries):
    """Puts each entry's "stored_name_base64" bytes in place of its name, in both of its headers,
    and sets the UTF-8 flag of each entry that asks for it ("utf8_flag")."""
    stored = [base64.b64decode(entry["stored_name_base64"]) if "stored_name_base64" in entry else None
              for entry in entries]
    flagged = [bool(entry.get("utf8_flag")) for entry in entries]
    if not any(name is not None for name in stored) and not any(flagged):
        return data
    data = bytearray(data)
    position = struct.unpack_from("<I", data, data.rfind(b"PK\x05\x06") + 16)[0]
    for name, flag in zip(stored, flagged):
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, position + 28)
        local = struct.unpack_from("<I", data, position + 42)[0]
        if name is not None:
            if len(name) != name_length:
                raise ValueError("a stored name must be as long as the entry's name")
            data[position + 46:position + 46 + name_length] = name
            data[local + 30:local + 30 + name_length] = name
        if flag:
            for flags_at in (position + 8, local + 6):
                struct.pack_into("<H", data, flags_at, struct.unpack_from("<H", data, flags_at)[0] | UTF8_NAME_FLAG)
        position += 46 + name_length + extra_length + comment_length
    return bytes(data)


def html_page(status, title):
    return ("<html><head><title>%d %s</title></head><body><h1>%s</h1></body></html>"
            % (status, title, title)).encode("utf-8")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VornixTestService/1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_HEAD(self):
        self.handle_any("HEAD")

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(min(length, MAX_BODY_BYTES)) if length > 0 else b""

    def handle_any(self, method):
        body = self.read_body()
        raw_path, _, query = self.path.partition("?")
        parts = raw_path.lstrip("/").split("/", 1)
        if parts[0] == "_control":
            self.handle_control(method, parts[1] if len(parts) > 1 else "", body)
            return
        namespace = parts[0]
        path = parts[1] if len(parts) > 1 else ""
        with lock:
            requests.setdefault(namespace, []).append({
                "method": method,
                "path": path,
                "query": query,
                "headers": {k: v for k, v in self.headers.items()},
                "body_base64": base64.b64encode(body).decode("ascii"),
            })
            reply = replies.get((namespace, path))
            count = served.get((namespace, path), 0)
            served[(namespace, path)] = count + 1
        if reply is None:
            if path == "":
                self.send_plain(200, b"ok", "text/plain")
            else:
                self.send_plain(404, html_page(404, "Not Found"), "text/html")
            return
        self.send_scripted(namespace, path, reply, count, query)

    def send_plain(self, status, data, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def send_scripted(self, namespace, path, reply, count, query):
        fault = reply.get("fault", {})
        redirects = int(fault.get("redirects", 0))
        step = 0
        if query.startswith("redirect="):
            step = int(query.split("=", 1)[1])
        if step < redirects:
            self.send_response(302)
            self.send_header("Location", "/%s/%s?redirect=%d" % (namespace, path, step + 1))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if fault.get("fail_once") and count == 0:
            self.send_plain(500, html_page(500, "Internal Server Error"), "text/html")
            return
        data = reply["data"]
        status = int(reply.get("status", 200))
        self.send_response(status)
        self.send_header("Content-Type", reply.get("content_type", "application/octet-stream"))
        if fault.get("no_length"):
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(int(fault.get("length", len(data)))))
        self.end_headers()
        if self.command == "HEAD":
            return
        limit = len(data)
        if "cut_after" in fault:
            limit = min(limit, int(fault["cut_after"]))
            self.close_connection = True
        if "stall_after" in fault:
            limit = min(limit, int(fault["stall_after"]))
        if "length" in fault and int(fault["length"]) < limit:
            # Never send more than announced: the client would read it as the next reply.
            limit = int(fault["length"])
            self.close_connection = True
        rate = int(fault.get("bytes_per_second", 0))
        try:
            self.write_body(data[:limit], rate)
            if "stall_after" in fault:
                self.stall()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def write_body(self, data, rate):
        chunk = 64 * 1024
        if rate > 0:
            chunk = max(1, min(chunk, rate // 10))
        for start in range(0, len(data), chunk):
            self.wfile.write(data[start:start + chunk])
            if rate > 0:
                time.sleep(chunk / rate)

    def stall(self):
        self.wfile.flush()
        deadline = time.time() + MAX_STALL_SECONDS
        self.connection.settimeout(0.2)
        while time.time() < deadline:
            try:
                if self.connection.recv(1, socket.MSG_PEEK) == b"":
                    break   # the client has gone
            except socket.timeout:
                continue
            except OSError:
                break
        self.close_connection = True

    def handle_control(self, method, rest, body):
        namespace, _, action = rest.partition("/")
        try:
            if method == "POST" and action in ("reply", "zip"):
                spec = json.loads(body.decode("utf-8"))
                if action == "zip":
                    data = build_zip(spec["entries"])
                    spec.setdefault("content_type", "application/zip")
                elif "body_base64" in spec:
                    data = base64.b64decode(spec["body_base64"])
                else:
                    data = spec.get("body", "").encode("utf-8")
                spec.pop("entries", None)
                spec.pop("body", None)
                spec.pop("body_base64", None)
                spec["data"] = data
                with lock:
                    replies[(namespace, spec["path"])] = spec
                    served.pop((namespace, spec["path"]), None)
                self.send_plain(200, json.dumps({"size": len(data)}).encode("utf-8"), "application/json")
            elif method == "GET" and action == "requests":
                with lock:
                    listed = list(requests.get(namespace, []))
                self.send_plain(200, json.dumps(listed).encode("utf-8"), "application/json")
            else:
                self.send_plain(404, b"unknown control request", "text/plain")
        except (ValueError, KeyError) as error:
            self.send_plain(400, str(error).encode("utf-8"), "text/plain")


def serve(server):
    server.serve_forever(poll_interval=0.2)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--certificate", required=True, help="PEM certificate")
    parser.add_argument("--key", required=True, help="PEM private key")
    options = parser.parse_args()

    plain = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    plain.daemon_threads = True
    secure = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    secure.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.certificate, options.key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)

    for server in (plain, secure):
        threading.Thread(target=serve, args=(server,), daemon=True).start()

    temporary = options.port_file + ".tmp"
    with open(temporary, "w") as f:
        f.write("http=%d https=%d\n" % (plain.server_address[1], secure.server_address[1]))
    os.replace(temporary, options.port_file)

    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
