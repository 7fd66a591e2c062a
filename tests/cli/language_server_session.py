"""Speaks to "vellumark lsp" over its standard input and output as an editor does, one scenario
per run; prints what it checked and exits non-zero on the first difference.

Usage: language_server_session.py VELLUMARK SCENARIO [FILE]
  check FILE   initialize (UTF-8 positions), didOpen FILE, diagnostics equal to
               "vellumark check --format json FILE", shutdown, exit: exit code 0
  eof          initialize, then standard input closed: exit code 1, promptly
  garbage      a header without Content-Length and its body, then two requests: one ParseError
               answer and both requests answered; malformed JSON: a ParseError answer; then a
               working shutdown
  closed       the server's standard output closed by the client while it has answers to give:
               it ends with exit code 1, not killed by SIGPIPE
  large        a 10 MB document over the pipe: its diagnostics within the time limit
  encoding     "lsp --encoding gbk": a document without a file measured in GBK (a character whose
               second GBK byte is "\\" found in a header); "--encoding big5": exit code 2 and why
"""
import json
import pathlib
import subprocess
import sys
import time

TIMEOUT = 60


class Server:
    def __init__(self, program, *arguments):
        self.process = subprocess.Popen([program, "lsp", *arguments], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 0

    def write(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def send(self, message):
        body = json.dumps(dict(message, jsonrpc="2.0")).encode()
        self.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def read(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise SystemExit("FAIL: the server's output ended")
            if line == b"\r\n":
                break
            name, _, value = line.decode().partition(":")
            if name.lower() == "content-length":
                length = int(value)
        return json.loads(self.process.stdout.read(length))

    def request(self, method, params=None):
        self.next_id += 1
        self.send({"id": self.next_id, "method": method, "params": params or {}})
        while True:
            message = self.read()
            if message.get("id") == self.next_id:
                return message

    def notification(self, method):
        while True:
            message = self.read()
            if message.get("method") == method:
                return message["params"]

    def initialize(self, encodings=()):
        answer = self.request("initialize", {"capabilities": {"general": {"positionEncodings": list(encodings)}}})
        self.send({"method": "initialized", "params": {}})
        return answer["result"]

    def wait(self):
        return self.process.wait(timeout=TIMEOUT)


def expect(what, actual, expected):
    if actual != expected:
        raise SystemExit(f"FAIL: {what}:\n  got      {actual!r}\n  expected {expected!r}")
    print(f"PASS: {what}")


def open_document(server, uri, text):
    server.send({"method": "textDocument/didOpen",
                 "params": {"textDocument": {"uri": uri, "languageId": "html", "version": 1, "text": text}}})


def check(program, file):
    path = pathlib.Path(file).resolve()
    text = path.read_text(encoding="utf-8")
    server = Server(program)
    expect("position encoding", server.initialize(["utf-8", "utf-16"])["capabilities"]["positionEncoding"], "utf-8")
    open_document(server, path.as_uri(), text)
    published = server.notification("textDocument/publishDiagnostics")
    lines = text.splitlines()
    found = []
    for diagnostic in published["diagnostics"]:
        start = diagnostic["range"]["start"]
        # UTF-8 bytes on the line to characters, as check counts columns.
        column = len(lines[start["line"]].encode()[:start["character"]].decode()) + 1
        severity = {1: "error", 2: "warning", 3: "note"}[diagnostic["severity"]]
        found.append((start["line"] + 1, column, severity, diagnostic["code"], diagnostic["message"]))
    checked = subprocess.run([program, "check", "--format", "json", str(path)], capture_output=True, check=False)
    wanted = [(f["line"], f["column"], f["severity"], f["rule"], f["message"])
              for f in json.loads(checked.stdout)["files"][0]["findings"]]
    expect("diagnostics are the findings of vellumark check", found, wanted)
    expect("at least two findings", len(found) >= 2, True)
    expect("shutdown", server.request("shutdown"), {"id": 2, "jsonrpc": "2.0", "result": None})
    server.send({"method": "exit"})
    expect("exit code after shutdown", server.wait(), 0)


def encoding(program):
    server = Server(program, "--encoding", "gbk")
    server.initialize()
    open_document(server, "untitled:a", "{dede:arclist title='\u4e87' row='5'}[field:title/]{/dede:arclist}\n")
    codes = [d["code"] for d in server.notification("textDocument/publishDiagnostics")["diagnostics"]]
    expect("measured in GBK", "gbk-trail-byte" in codes, True)
    server.request("shutdown")
    server.send({"method": "exit"})
    expect("exit code after shutdown", server.wait(), 0)
    refused = subprocess.run([program, "lsp", "--encoding", "big5"], capture_output=True, check=False, timeout=TIMEOUT)
    expect("an unknown encoding refused", (refused.returncode, refused.stderr.decode()),
           (2, 'vellumark lsp: unknown encoding "big5" (utf-8 or gbk)\n'))


def eof(program):
    server = Server(program)
    server.initialize()
    started = time.monotonic()
    server.process.stdin.close()
    expect("exit code when the input ends without shutdown", server.wait(), 1)
    expect("exit within five seconds", time.monotonic() - started < 5, True)


def garbage(program):
    server = Server(program)
    server.initialize()
    server.write(b"Content-Type: nothing\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":50,\"method\":\"shutdown\"}")
    expect("a header without Content-Length", server.read()["error"]["code"], -32700)
    answers = [server.request("textDocument/documentSymbol", {"textDocument": {"uri": "file:///nowhere.htm"}})
               for _ in range(2)]
    expect("both requests after it answered", [a["error"]["code"] for a in answers], [-32602, -32602])
    server.write(b"Content-Length: 5\r\n\r\n{\"id\"")
    expect("malformed JSON", server.read()["error"]["code"], -32700)
    expect("shutdown after both", server.request("shutdown").get("result", "missing"), None)
    server.send({"method": "exit"})
    expect("exit code", server.wait(), 0)


def closed(program):
    server = Server(program)
    server.initialize()
    server.process.stdout.close()
    try:
        for number in range(200):
            server.send({"id": 100 + number, "method": "textDocument/hover",
                         "params": {"textDocument": {"uri": "file:///nowhere.htm"}, "position": {"line": 0, "character": 0}}})
        server.process.stdin.close()
    except BrokenPipeError:
        pass  # it has ended already
    expect("exit code when its output is closed", server.wait(), 1)


def large(program):
    server = Server(program)
    server.initialize()
    text = "<li>{dede:field.title/} 中文😀</li>\n" * (10 * 1024 * 1024 // 40) + "{dede:field.title}"
    started = time.monotonic()
    open_document(server, "untitled:large", text)
    published = server.notification("textDocument/publishDiagnostics")
    expect("the large document's one finding", [d["code"] for d in published["diagnostics"]], ["missing-slash"])
    print(f"10 MB document over the pipe: diagnostics after {time.monotonic() - started:.1f} s")
    expect("shutdown", server.request("shutdown").get("result", "missing"), None)
    server.send({"method": "exit"})
    expect("exit code", server.wait(), 0)


if __name__ == "__main__":
    program, scenario = sys.argv[1], sys.argv[2]
    {"check": lambda: check(program, sys.argv[3]), "eof": lambda: eof(program),
     "garbage": lambda: garbage(program), "closed": lambda: closed(program),
     "large": lambda: large(program), "encoding": lambda: encoding(program)}[scenario]()
