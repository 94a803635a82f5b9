#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""Waits until the X server of a display accepts a client.

Usage: wait_for_display.py NUMBER [SECONDS]. Opens the server's local
socket and sends the X protocol's connection setup without authorisation,
as a client would, until the server answers that the client is accepted;
exit 0 then, 1 when it has not within the seconds (10 unless given).
"""
import socket
import struct
import sys
import time

# Byte order "l" (little-endian), protocol 11.0, no authorisation name or data.
SETUP = struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0)
ACCEPTED = 1


def accepts(display):
    path = f"/tmp/.X11-unix/X{display}"
    # The server listens on the abstract name and on the file alike.
    for address in ("\0" + path, path):
        try:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
                client.settimeout(2)
                client.connect(address)
                client.sendall(SETUP)
                answer = client.recv(1)
                if answer and answer[0] == ACCEPTED:
                    return True
        except OSError:
            continue
    return False


def main():
    display = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if accepts(display):
            return 0
        time.sleep(0.05)
    print(f"display :{display} accepted no client within {seconds:g} s")
    return 1


sys.exit(main())
