#!/usr/bin/env python3
"""Writes a small textured 3DS model around the origin (a cube with a low pyramid on each face,
coordinates -1..1) and its texture map beside it, so the 3D layer shows a shaded, coloured solid.

Usage: python3 tools/make_3ds.py OUT.3ds        (also writes OUT's folder/3DObject_map.bmp)

Chunks: main 0x4D4D > version 0x0002, editor 0x3D3D > material 0xAFFF (name 0xA000, diffuse
0xA020 > 0x0011, texture map 0xA200 > file name 0xA300) and object 0x4000 ("ondaluz") > trimesh
0x4100 > vertices 0x4110, map coordinates 0x4140, faces 0x4120 > face material 0x4130. Every length
counts its own 6-byte header. Each triangle has corners of its own, so each maps its own part of
the texture: every cube side a colour of its own, each of its four triangles a shade of it, with
dark edges, since the output draws the model unlit.
"""
import os
import struct
import sys

MAP_NAME = "3DObject_map.bmp"  # the texture map, looked up in the model's folder
MATERIAL = "skin"
TILE = 64                      # texture pixels per cube side
TILES_X, TILES_Y = 3, 2        # the six sides in a 3 x 2 atlas
SIDE_COLOURS = [(255, 140, 40), (40, 190, 200), (220, 60, 150), (240, 210, 50), (70, 110, 230), (90, 200, 90)]
SHADES = [1.0, 0.78, 0.58, 0.84]  # the four triangles of a side: baked light from one direction
INSET = 3.0                    # texture pixels kept between a triangle's corners and its tile's edge


def chunk(chunk_id, body):
    return struct.pack("<HI", chunk_id, len(body) + 6) + body


def cube_sides():
    """Each cube side: four corner positions counter-clockwise seen from outside, and its apex."""
    corners = [(x, y, z) for z in (-0.6, 0.6) for y in (-0.6, 0.6) for x in (-0.6, 0.6)]
    sides = [
        ((0, 2, 3, 1), (0, 0, -1)), ((4, 5, 7, 6), (0, 0, 1)),
        ((0, 1, 5, 4), (0, -1, 0)), ((2, 6, 7, 3), (0, 1, 0)),
        ((0, 4, 6, 2), (-1, 0, 0)), ((1, 3, 7, 5), (1, 0, 0)),
    ]
    return [([corners[i] for i in quad], apex) for quad, apex in sides]


def tile_uv(side, tx, ty):
    """Texture coordinate of point (tx, ty) in 0..1 of the tile of a side (v grows upwards)."""
    column, row = side % TILES_X, side // TILES_X
    width, height = TILE * TILES_X, TILE * TILES_Y
    usable = TILE - 2 * INSET
    return ((column * TILE + INSET + tx * usable) / width, (row * TILE + INSET + ty * usable) / height)


def mesh():
    """Vertices, map coordinates and triangles: 6 sides x 4 triangles, three corners each."""
    tile_corners = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]
    vertices, uvs, faces = [], [], []
    for side, (quad, apex) in enumerate(cube_sides()):
        for i in range(4):
            j = (i + 1) % 4
            first = len(vertices)
            vertices += [quad[i], quad[j], apex]
            uvs += [tile_uv(side, *tile_corners[i]), tile_uv(side, *tile_corners[j]), tile_uv(side, 0.5, 0.5)]
            faces.append((first, first + 1, first + 2))
    return vertices, uvs, faces


def texel(x, y):
    """The colour of texture pixel (x, y), y counted from the bottom row."""
    side = (y // TILE) * TILES_X + x // TILE
    # Position inside the usable square of the tile, 0..1, and the triangle it lies in.
    usable = TILE - 2 * INSET
    tx = ((x % TILE) + 0.5 - INSET) / usable
    ty = ((y % TILE) + 0.5 - INSET) / usable
    dx, dy = tx - 0.5, ty - 0.5
    if abs(dy) >= abs(dx):
        triangle = 0 if dy < 0 else 2
    else:
        triangle = 1 if dx > 0 else 3
    shade = SHADES[triangle]
    # Dark lines along the side's edges and the pyramid's ridges.
    edge = min(tx, ty, 1 - tx, 1 - ty) * usable
    ridge = abs(abs(dx) - abs(dy)) * usable
    if edge < 2.0 or ridge < 1.2:
        shade *= 0.45
    return tuple(max(0, min(255, int(c * shade))) for c in SIDE_COLOURS[side])


def map_bytes():
    """The texture as an uncompressed 24-bit BMP (rows bottom first, as BMP stores them)."""
    width, height = TILE * TILES_X, TILE * TILES_Y
    row_size = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = b"".join(struct.pack("<3B", b, g, r) for r, g, b in (texel(x, y) for x in range(width)))
        rows.append(row + b"\0" * (row_size - len(row)))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def material_chunk():
    name = chunk(0xA000, MATERIAL.encode() + b"\0")
    diffuse = chunk(0xA020, chunk(0x0011, struct.pack("<3B", 255, 255, 255)))
    texture = chunk(0xA200, chunk(0x0030, struct.pack("<H", 100)) + chunk(0xA300, MAP_NAME.encode() + b"\0"))
    return chunk(0xAFFF, name + diffuse + texture)


def model_bytes():
    vertices, uvs, faces = mesh()
    vertex_body = struct.pack("<H", len(vertices)) + b"".join(struct.pack("<3f", *v) for v in vertices)
    uv_body = struct.pack("<H", len(uvs)) + b"".join(struct.pack("<2f", *uv) for uv in uvs)
    face_material = chunk(0x4130, MATERIAL.encode() + b"\0" + struct.pack("<H", len(faces)) +
                          b"".join(struct.pack("<H", i) for i in range(len(faces))))
    face_body = struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", a, b, c, 7) for a, b, c in faces) + face_material
    trimesh = chunk(0x4100, chunk(0x4110, vertex_body) + chunk(0x4140, uv_body) + chunk(0x4120, face_body))
    obj = chunk(0x4000, b"ondaluz\0" + trimesh)
    return chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)) + chunk(0x3D3D, material_chunk() + obj))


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
    with open(os.path.join(folder or ".", MAP_NAME), "wb") as f:
        f.write(map_bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
