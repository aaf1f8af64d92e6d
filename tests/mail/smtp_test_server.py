"""An SMTP server for the mail tests: implicit TLS, AUTH PLAIN/LOGIN with one
user, SMTPUTF8 offered. Every accepted message is written to the output
folder as message-<n>.json (envelope and the raw bytes in Base64). Scripted
faults: a reply code for message n, a dropped connection at message n, a
refusal of one recipient, a late reply to message n, no SMTPUTF8, or a port
that speaks plain SMTP (optionally offering STARTTLS) instead of TLS.

Prints "PORT <number>" once it listens, then serves until stdin closes."""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import re
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def strict_phrase(head):
    """The display name of the raw From field, decoded as an unstructured
    text: blanks between two encoded words are dropped (RFC 2047 6.2)."""
    match = re.search(rb"^From:(.*?)\r\n(?![ \t])", head + b"\r\n", re.S | re.M | re.I)
    if not match:
        return ""
    value = re.sub(rb"\r\n(?=[ \t])", b"", match.group(1)).decode("utf-8")
    if "<" not in value:
        return ""
    phrase = value.rsplit("<", 1)[0].strip()
    return str(email.policy.default.header_factory("subject", phrase))


def decoded(data):
    """What a receiving mail program makes of the message."""
    message = email.message_from_bytes(data, policy=email.policy.default)
    head = data.split(b"\r\n\r\n", 1)[0]
    out = {
        "raw_headers": head.decode("latin-1"),
        "subject": str(message.get("Subject", "")),
        "from": str(message.get("From", "")),
        "to": str(message.get("To", "")),
        "cc": str(message.get("Cc", "")),
        "has_bcc": "Bcc" in message,
        # The display name of From read as RFC 2047 says (blanks between
        # encoded words dropped), as strict readers show it.
        "from_name_strict": strict_phrase(head),
        "attachments": [],
    }
    for part in message.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            out["attachments"].append({
                "filename": part.get_filename() or "",
                "disposition": str(part.get("Content-Disposition", "")),
                "data": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
            })
        elif part.get_content_type() == "text/html":
            out["html"] = part.get_content()
        elif part.get_content_type() == "text/plain":
            out["plain"] = part.get_content()
    return out


class Recorder:
    def __init__(self, folder, faults, drop_at, refused, slow):
        self.folder = folder
        self.faults = faults
        self.drop_at = drop_at
        self.refused = refused
        self.slow = slow
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refused:
            return self.refused[address]
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        number = self.count
        # The whole message is here; a test may wait for this before it
        # cuts the wait for the reply.
        open(os.path.join(self.folder, "received-%d" % number), "w").close()
        if number in self.slow:
            # The server takes its time over the message, as a busy one
            # checking for viruses does.
            await asyncio.sleep(self.slow[number] / 1000.0)
        if number == self.drop_at:
            # Gone without a word, as when the server or the network fails.
            server.transport.abort()
            return "421 4.3.0 closing"
        if number in self.faults:
            return self.faults[number]
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "data": base64.b64encode(envelope.original_content).decode("ascii"),
        }
        record.update(decoded(envelope.original_content))
        path = os.path.join(self.folder, "message-%d.json" % number)
        with open(path + ".tmp", "w") as out:
            json.dump(record, out)
        os.replace(path + ".tmp", path)
        return "250 2.0.0 OK queued as %d" % number


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    if sys.argv[1:] == ["--decode"]:
        # What a receiving program makes of the message on stdin.
        print(json.dumps(decoded(sys.stdin.buffer.read())))
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--user", default="sender@example.org")
    parser.add_argument("--password", default="")
    parser.add_argument("--fail", action="append", default=[],
                        help="n:reply, e.g. 2:550 5.7.1 Rejected")
    parser.add_argument("--drop", type=int, default=0)
    parser.add_argument("--refuse", action="append", default=[],
                        help="address=reply, e.g. b@example.org=450 4.2.1 Busy")
    parser.add_argument("--slow", action="append", default=[],
                        help="n:milliseconds before the reply to message n")
    parser.add_argument("--no-smtputf8", action="store_true")
    parser.add_argument("--mode", choices=["implicit", "plain", "starttls"], default="implicit")
    args = parser.parse_args()

    faults = {}
    for item in args.fail:
        number, reply = item.split(":", 1)
        faults[int(number)] = reply
    refused = dict(item.split("=", 1) for item in args.refuse)
    slow = {int(n): int(ms) for n, ms in (item.split(":", 1) for item in args.slow)}

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        # handled=False lets the server answer a refusal with its 535 reply.
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert)
    # The whole connection is TLS from the first byte; aiosmtpd only counts
    # STARTTLS as TLS, so auth_require_tls must be off to offer AUTH.
    tls = {"implicit": {"ssl_context": context},
           "plain": {},
           "starttls": {"tls_context": context, "require_starttls": False}}[args.mode]
    controller = Controller(Recorder(args.out, faults, args.drop, refused, slow), hostname="127.0.0.1",
                            port=free_port(), authenticator=authenticator,
                            auth_require_tls=False, enable_SMTPUTF8=not args.no_smtputf8,
                            server_hostname="localhost", **tls)
    controller.start()
    print("PORT %d" % controller.port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
