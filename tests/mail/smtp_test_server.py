"""An SMTP server for the mail tests: implicit TLS, AUTH PLAIN/LOGIN with one
user, SMTPUTF8 offered. Every accepted message is written to the output
folder as message-<n>.json (envelope and the raw bytes in Base64). Scripted
faults: a reply code for message n, or a dropped connection at message n.

Prints "PORT <number>" once it listens, then serves until stdin closes."""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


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
    def __init__(self, folder, faults, drop_at):
        self.folder = folder
        self.faults = faults
        self.drop_at = drop_at
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        number = self.count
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
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--user", default="sender@example.org")
    parser.add_argument("--password", default="")
    parser.add_argument("--fail", action="append", default=[],
                        help="n:reply, e.g. 2:550 5.7.1 Rejected")
    parser.add_argument("--drop", type=int, default=0)
    args = parser.parse_args()

    faults = {}
    for item in args.fail:
        number, reply = item.split(":", 1)
        faults[int(number)] = reply

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        # handled=False lets the server answer a refusal with its 535 reply.
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert)
    # The whole connection is TLS from the first byte; aiosmtpd only counts
    # STARTTLS as TLS, so auth_require_tls must be off to offer AUTH.
    controller = Controller(Recorder(args.out, faults, args.drop), hostname="127.0.0.1", port=free_port(),
                            ssl_context=context, authenticator=authenticator,
                            auth_require_tls=False, enable_SMTPUTF8=True,
                            server_hostname="localhost")
    controller.start()
    print("PORT %d" % controller.port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
