#!/usr/bin/env python3
"""Independent reader of backup archives, written from the format's description for the tests.

  crvarc_read.py [--password PW] list PART...          prints the items as JSON
  crvarc_read.py [--password PW] extract DEST PART...  writes the items below DEST

Every CRC is checked; any deviation from the format ends the run with exit status 2.
"""
import hashlib
import json
import os
import struct
import sys
import zlib

START_CODE = bytes.fromhex("61DE15E3869CB1F5")
END_CODE = bytes(8)
UNKNOWN = 0xFFFFFFFFFFFFFFFF


class FormatError(Exception):
    pass


def crc(data, value=0):
    return zlib.crc32(data, value) & 0xFFFFFFFF


class Buf:
    def __init__(self, data, pos=0):
        self.data = data
        self.pos = pos

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise FormatError("data end too early at %d (+%d of %d)" % (self.pos, n, len(self.data)))
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def u64(self):
        return struct.unpack("<Q", self.take(8))[0]

    def string(self):
        return self.take(self.u32())

    def left(self):
        return len(self.data) - self.pos


def chunk_header(b):
    start = b.pos
    head = b.take(16)
    if crc(head[:12]) != struct.unpack("<I", head[12:])[0]:
        raise FormatError("chunk header CRC at %d" % start)
    return head[:4].decode("ascii"), struct.unpack("<Q", head[4:12])[0]


def chunk_trailer(b, cid, content):
    trailer = b.take(20)
    content_crc, tcrc, length, tid = struct.unpack("<IIQ4s", trailer)
    if crc(trailer[8:]) != tcrc:
        raise FormatError("chunk trailer CRC of %s" % cid)
    if tid.decode("ascii") != cid:
        raise FormatError("trailer id %r after %s" % (tid, cid))
    if crc(content) != content_crc:
        raise FormatError("content CRC of %s" % cid)
    return length


def read_known_chunk(b):
    cid, length = chunk_header(b)
    if length == UNKNOWN:
        raise FormatError("chunk %s of unknown length" % cid)
    content = b.take(length)
    if chunk_trailer(b, cid, content) != length:
        raise FormatError("trailer length of %s" % cid)
    return cid, content


def packages(b, size):
    """Payload of packages of `size` bytes (1-byte flags, 4-byte CRC) starting at b.pos."""
    out = bytearray()
    while True:
        start = b.pos
        flags = b.take(1)[0]
        if flags & 1:
            n = b.u64()
        else:
            n = size
        payload = b.take(n)
        frame = b.data[start:b.pos]
        if crc(frame) != b.u32():
            raise FormatError("package CRC at %d" % start)
        out += payload
        if flags & 1:
            return bytes(out), flags


def properties(b):
    props = []
    for _ in range(b.u32()):
        key = b.take(8).decode("ascii")
        props.append((key, b.take(b.u32())))
    return props


def item_record(content):
    b = Buf(content)
    item = {"kind": b.u32(), "path": b.string().decode("utf-8")}
    item["ctime"], item["mtime"], item["atime"] = b.u64(), b.u64(), b.u64()
    item["first_part"] = b.u32()
    item["stream_offset"], item["in_stream_offset"], item["data_offset"] = b.u64(), b.u64(), b.u64()
    b.u64()
    item["size"] = b.u64()
    item["properties"] = properties(b)
    if b.left():
        raise FormatError("bytes after item record")
    return item


def uncompress(data, method):
    if method == b"zlib":
        d = zlib.decompressobj()
        out = d.decompress(data) + d.flush()
        if not d.eof or d.unused_data:
            raise FormatError("zlib stream incomplete")
        return out
    if method == b"xor":
        out = bytearray(len(data))
        prev = 0
        for i, byte in enumerate(data):
            out[i] = byte ^ prev
            prev = byte
        return bytes(out)
    raise FormatError("method %r" % method)


def records(stream, item_package_size):
    """Item records and their data pieces in an uncompressed stream."""
    b = Buf(stream)
    result = []
    while b.left():
        cid, length = chunk_header(b)
        if cid == "ARIT":
            content = b.take(length)
            chunk_trailer(b, cid, content)
            result.append([item_record(content), None])
        elif cid == "ARId":
            start = b.pos
            data, flags = packages(b, item_package_size)
            length = chunk_trailer(b, cid, b.data[start:b.pos])
            if length != len(data):
                raise FormatError("ARId trailer length %d for %d bytes" % (length, len(data)))
            result[-1][1] = (data, flags == 3)
        else:
            raise FormatError("unexpected record %s" % cid)
    return result


def parse_header(content):
    b = Buf(content)
    h = {"data": b.string(), "index": b.string(), "id": b.u64(), "part": b.u32(), "count": b.u32()}
    h["P"] = b.u64()
    if (b.u32(), b.u32()) != (1, 4):
        raise FormatError("chunk package layout")
    h["Q"] = b.u64()
    if (b.u32(), b.u32()) != (1, 4):
        raise FormatError("item package layout")
    h["index_start"] = b.u32()
    h["properties"] = properties(b)
    if b.left():
        raise FormatError("bytes after header")
    return h


def decrypt_part(raw, password):
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

    b = Buf(raw)
    cid, content = read_known_chunk(b)
    if cid != "ENCH":
        raise FormatError("ENCH expected")
    h = Buf(content)
    if h.string() != b"AES" or h.u32() != 16 or h.u32() != 32 or h.string() != b"SHA-1" or h.u32() != 20:
        raise FormatError("cipher parameters")
    key = None
    for _ in range(h.u32()):
        rc, bs, ks, deriver, iterations = h.string(), h.u32(), h.u32(), h.string(), h.u32()
        salt = h.take(h.u32())
        iv = h.take(bs)
        wrapped = h.take(64)
        if rc != b"AES" or deriver != b"PKCS#5_PBKDF2_SHA-1_HMAC":
            continue
        kek = hashlib.pbkdf2_hmac("sha1", password.encode("utf-8"), salt, iterations, ks)
        d = Cipher(algorithms.AES(kek), modes.CBC(iv)).decryptor()
        clear = d.update(wrapped) + d.finalize()
        if hashlib.sha1(clear[:32]).digest() == clear[32:52] and key is None:
            key = clear[:32]
    P = h.u64()
    if (h.u32(), h.u32()) != (1, 4):
        raise FormatError("data package layout")
    payload = h.u64()
    part_iv = h.take(16)
    properties(h)
    if key is None:
        raise FormatError("wrong password")
    cid, length = chunk_header(b)
    if cid != "ENCD":
        raise FormatError("ENCD expected")
    start = b.pos
    ciphertext = bytearray()
    plain_lengths = 0
    while True:
        pstart = b.pos
        flags = b.take(1)[0]
        n = b.u64() if flags & 1 else P
        ct = b.take((n + 15) // 16 * 16)
        if crc(b.data[pstart:b.pos]) != b.u32():
            raise FormatError("data package CRC")
        ciphertext += ct
        plain_lengths += n
        if flags & 1:
            break
    content = b.data[start:b.pos]
    if length != UNKNOWN and length != len(content):
        raise FormatError("ENCD length")
    if chunk_trailer(b, "ENCD", content) != len(content):
        raise FormatError("ENCD trailer length")
    cid, tail = read_known_chunk(b)
    if cid != "ENCT" or b.left():
        raise FormatError("ENCT expected last")
    d = Cipher(algorithms.AES(key), modes.CBC(part_iv)).decryptor()
    plain = (d.update(bytes(ciphertext)) + d.finalize())[:plain_lengths]
    if payload != UNKNOWN and payload != len(plain):
        raise FormatError("payload size")
    return plain


def read_part(raw):
    b = Buf(raw)
    cid, content = read_known_chunk(b)
    if cid != "ARCH":
        raise FormatError("ARCH expected")
    header = parse_header(content)
    data_items, index_items = [], []
    while True:
        cid, length = chunk_header(b)
        if cid == "ARCT":
            trailer = parse_header(b.take(length))
            chunk_trailer(b, cid, raw[b.pos - length:b.pos])
            break
        if length != UNKNOWN:
            raise FormatError("data chunk %s with known length" % cid)
        start = b.pos
        if cid == "ARCD":
            while True:
                code = b.take(8)
                if code == END_CODE:
                    break
                if code != START_CODE:
                    raise FormatError("start code")
                stream, _ = packages(b, header["P"])
                data_items += records(uncompress(stream, header["data"]), header["Q"])
        elif cid in ("ARCI", "ARGI"):
            if cid == "ARGI":
                b.u32(); b.u32()
            stream, _ = packages(b, header["P"])
            listed = [r for r, _ in records(uncompress(stream, header["index"]), header["Q"])]
            if cid == "ARGI":
                index_items += listed
                b.u32(); b.u32()
        else:
            raise FormatError("unexpected chunk %s" % cid)
        end = b.pos
        if chunk_trailer(b, cid, raw[start:end]) != end - start:
            raise FormatError("trailer length of %s" % cid)
    if b.left():
        raise FormatError("bytes after ARCT")
    return header, trailer, data_items, index_items


def read_archive(paths, password):
    items, index, ids = {}, [], set()
    order = []
    for number, path in enumerate(paths):
        with open(path, "rb") as f:
            raw = f.read()
        if raw[:9] != b"CRVBACKUP":
            raise FormatError("signature of %s" % path)
        raw = raw[9:]
        if raw[:4] == b"ENCH":
            if password is None:
                raise FormatError("encrypted archive needs a password")
            raw = decrypt_part(raw, password)
        header, trailer, data_items, index_items = read_part(raw)
        ids.add(header["id"])
        if header["part"] != number or trailer["part"] != number:
            raise FormatError("part index %d in file %d" % (header["part"], number))
        for record, data in data_items:
            key = record["path"]
            if key not in items:
                items[key] = dict(record, data=bytearray())
                order.append(key)
            if data is not None:
                if record["data_offset"] != len(items[key]["data"]):
                    raise FormatError("piece of %s at %d" % (key, record["data_offset"]))
                items[key]["data"] += data[0]
        index += index_items
        last_count = trailer["count"]
    if len(ids) != 1 or 0 in ids:
        raise FormatError("archive ids %r" % ids)
    if last_count != len(paths):
        raise FormatError("part count %d for %d files" % (last_count, len(paths)))
    if [i["path"] for i in index] != order:
        raise FormatError("global index does not list the items in archive order")
    return [items[k] for k in order], index


def posix_attributes(item):
    for key, value in item["properties"]:
        if key == "StndPosx":
            mode, uid, gid, atime, mtime, n = struct.unpack("<IIIqqI", value[:32])
            return {"mode": mode, "atime_ns": atime, "mtime_ns": mtime, "link": value[32:32 + n].decode("utf-8")}
    return None


def main(argv):
    password = None
    if argv[:1] == ["--password"]:
        password, argv = argv[1], argv[2:]
    try:
        if argv[0] == "list":
            items, index = read_archive(argv[1:], password)
            out = [{"path": i["path"], "kind": i["kind"], "size": i["size"], "stored": len(i["data"]),
                    "sha1": hashlib.sha1(i["data"]).hexdigest(), "posix": posix_attributes(i),
                    "indexed_size": x["size"], "changed": any(k == "DataChgd" for k, _ in x["properties"])}
                   for i, x in zip(items, index)]
            json.dump(out, sys.stdout, indent=1)
        elif argv[0] == "extract":
            dest = argv[1]
            items, _ = read_archive(argv[2:], password)
            for item in items:
                target = os.path.join(dest, item["path"])
                attrs = posix_attributes(item)
                if item["kind"] == 2:
                    os.makedirs(target, exist_ok=True)
                elif attrs and attrs["link"]:
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    os.symlink(attrs["link"], target)
                else:
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    with open(target, "wb") as f:
                        f.write(item["data"])
        else:
            raise SystemExit(__doc__)
    except FormatError as e:
        print("invalid archive: %s" % e, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
