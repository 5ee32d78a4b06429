#!/usr/bin/env python3
"""Writes the data blocks of an NSIS installer made with SetCompressor /SOLID
lzma (as packaging/windows/fiveinarow.nsi makes it) into OUT, one file each
(0, 1, ...): the script's header, then the files it installs and the
uninstaller it writes, each stored whole. tools/check-release.sh takes a
signed release's uninstaller from its installer so. Fails on any other kind
of installer.
Usage: tools/release/nsis-blocks.py INSTALLER OUT"""
import lzma
import os
import struct
import sys

SIGNATURE = b"\xef\xbe\xad\xdeNullsoftInst"


def blocks(data):
    # The first header lies at a multiple of 512 bytes after the stub:
    # flags, then the signature, the header's length and the data's.
    for start in range(0, len(data) - 28, 512):
        if data[start + 4:start + 20] == SIGNATURE:
            break
    else:
        raise ValueError("no NSIS header")
    total = struct.unpack_from("<I", data, start + 24)[0]
    payload = data[start + 28:start + total]
    props = payload[:5]
    if props[0] >= 9 * 5 * 5:
        raise ValueError("not solid LZMA data")
    lc, rest = props[0] % 9, props[0] // 9
    lzma1 = {"id": lzma.FILTER_LZMA1, "lc": lc, "lp": rest % 5, "pb": rest // 5,
             "dict_size": struct.unpack_from("<I", props, 1)[0]}
    plain = lzma.LZMADecompressor(lzma.FORMAT_RAW, filters=[lzma1]).decompress(payload[5:])
    at = 0
    while at + 4 <= len(plain):
        size = struct.unpack_from("<I", plain, at)[0] & 0x7FFFFFFF
        if at + 4 + size > len(plain):
            raise ValueError("a block runs past the data")
        yield plain[at + 4:at + 4 + size]
        at += 4 + size


def main():
    if len(sys.argv) != 3 or sys.argv[1] in ("-h", "--help"):
        print("usage: %s INSTALLER OUT" % sys.argv[0], file=sys.stdout if len(sys.argv) == 2 else sys.stderr)
        return 0 if len(sys.argv) == 2 else 2
    with open(sys.argv[1], "rb") as installer:
        data = installer.read()
    os.makedirs(sys.argv[2], exist_ok=True)
    try:
        for number, block in enumerate(blocks(data)):
            with open(os.path.join(sys.argv[2], str(number)), "wb") as out:
                out.write(block)
    except (ValueError, lzma.LZMAError, struct.error) as error:
        print("%s: %s: %s" % (sys.argv[0], sys.argv[1], error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
