#!/usr/bin/env python3
"""Writes a small 3DS model around the origin (a cube with a low pyramid on each face), coordinates -1..1.

Usage: python3 tools/make_3ds.py OUT.3ds

Chunks: main 0x4D4D > version 0x0002, editor 0x3D3D > object 0x4000 ("ondaluz")
> trimesh 0x4100 > vertices 0x4110, faces 0x4120. Every length counts its own 6-byte header.
"""
import os
import struct
import sys


def chunk(chunk_id, body):
    return struct.pack("<HI", chunk_id, len(body) + 6) + body


def mesh():
    # A cube with a pyramid on each face: 8 corners + 6 apexes, 24 triangles.
    corners = [(x, y, z) for z in (-0.6, 0.6) for y in (-0.6, 0.6) for x in (-0.6, 0.6)]
    vertices = list(corners)
    faces = []
    # Each cube face: four corner indices in counter-clockwise order seen from outside, and its apex.
    sides = [
        ((0, 2, 3, 1), (0, 0, -1)), ((4, 5, 7, 6), (0, 0, 1)),
        ((0, 1, 5, 4), (0, -1, 0)), ((2, 6, 7, 3), (0, 1, 0)),
        ((0, 4, 6, 2), (-1, 0, 0)), ((1, 3, 7, 5), (1, 0, 0)),
    ]
    for quad, apex in sides:
        vertices.append(apex)
        top = len(vertices) - 1
        for i in range(4):
            faces.append((quad[i], quad[(i + 1) % 4], top))
    return vertices, faces


def model_bytes():
    vertices, faces = mesh()
    vertex_body = struct.pack("<H", len(vertices)) + b"".join(struct.pack("<3f", *v) for v in vertices)
    face_body = struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", a, b, c, 7) for a, b, c in faces)
    trimesh = chunk(0x4100, chunk(0x4110, vertex_body) + chunk(0x4120, face_body))
    obj = chunk(0x4000, b"ondaluz\0" + trimesh)
    return chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)) + chunk(0x3D3D, obj))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = sys.argv[1]
    folder = os.path.dirname(out)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(out, "wb") as f:
        f.write(model_bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
