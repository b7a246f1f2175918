#!/usr/bin/env python3
"""Draws the home-screen icons from the elf's standing frame: python3 web/make_icons.py OUT_DIR"""
import json
import pathlib
import sys

from PIL import Image, ImageDraw

ROOT = pathlib.Path(__file__).resolve().parent.parent
BACKGROUND, GRASS = (29, 43, 31, 255), (86, 140, 64, 255)


def elf_frame():
    art = ROOT / "content" / "art"
    x, y, w, h = json.loads((art / "hero.sheet.json").read_text())["slices"]["idle"]
    return Image.open(art / "hero.png").convert("RGBA").crop((x, y, x + w, y + h))


def icon(size, elf_share, round_backdrop):
    out = Image.new("RGBA", (size, size), BACKGROUND)
    draw = ImageDraw.Draw(out)
    inset = size * (1 - elf_share * 1.25) / 2
    if round_backdrop:
        draw.ellipse((inset, inset, size - inset, size - inset), fill=GRASS)
    else:
        draw.rounded_rectangle((inset, inset, size - inset, size - inset), radius=size // 10, fill=GRASS)
    elf = elf_frame()
    scale = max(1, int(size * elf_share) // elf.width)  # whole pixels keep the pixel art crisp
    elf = elf.resize((elf.width * scale, elf.height * scale), Image.NEAREST)
    out.alpha_composite(elf, ((size - elf.width) // 2, (size - elf.height) // 2))
    return out


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    icon(192, 0.66, False).save(out / "icon-192.png")
    icon(512, 0.66, False).save(out / "icon-512.png")
    # Maskable icons may be cut to any shape inside the middle 80 %.
    icon(512, 0.5, True).save(out / "icon-maskable-512.png")


if __name__ == "__main__":
    main()
