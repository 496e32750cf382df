#!/usr/bin/env python3
"""Opens an encrypted diary with libsodium alone, by the steps of docs/encryption.md
(no code of the program): python3 open_diary.py HOME OUT [RECOVERY KEY] < password.
Writes each entry file of HOME/DATA, opened, as OUT/NAME."""
import base64
import ctypes
import ctypes.util
import hashlib
import os
import sys

na = ctypes.CDLL(ctypes.util.find_library("sodium") or "libsodium.so.23")
assert na.sodium_init() >= 0


def opened(box, ad, nonce, key):
    out = ctypes.create_string_buffer(len(box) - 16)
    n = ctypes.c_ulonglong()
    ad = ad or b""
    r = na.crypto_aead_xchacha20poly1305_ietf_decrypt(out, ctypes.byref(n), None, box, ctypes.c_ulonglong(len(box)),
                                                      ad, ctypes.c_ulonglong(len(ad)), nonce, key)
    if r != 0:
        raise ValueError("does not open")
    return out.raw[:n.value]


def argon2id(password, salt, ops, mem):
    out = ctypes.create_string_buffer(32)
    r = na.crypto_pwhash(out, ctypes.c_ulonglong(32), password, ctypes.c_ulonglong(len(password)), salt,
                         ctypes.c_ulonglong(ops), ctypes.c_size_t(mem), ctypes.c_int(2))
    assert r == 0
    return out.raw


home, dest = sys.argv[1], sys.argv[2]
k = open(os.path.join(home, "diary.key"), "rb").read()
assert len(k) == 192 and k[:6] == b"MBKEY\x1a" and k[6] == 1 and k[8] == 2
ops, mem = int.from_bytes(k[16:24], "little"), int.from_bytes(k[24:32], "little")
if len(sys.argv) > 3:
    raw = base64.b32decode(sys.argv[3].replace(" ", "").replace("-", "").upper())
    key = opened(k[144:192], None, k[120:144], hashlib.blake2b(raw, digest_size=32).digest())
else:
    password = sys.stdin.buffer.readline().rstrip(b"\n")
    key = opened(k[72:120], None, k[48:72], argon2id(password, k[32:48], ops, mem))
os.makedirs(dest, exist_ok=True)
data = os.path.join(home, "DATA")
for name in sorted(os.listdir(data)):
    b = open(os.path.join(data, name), "rb").read()
    plain = opened(b[32:], name.upper().encode(), b[8:32], key) if b[:7] == b"MBSEAL\x1a" and b[7] == 1 else b
    open(os.path.join(dest, name), "wb").write(plain)
