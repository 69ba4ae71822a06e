#!/usr/bin/python3
"""Draws Velmora's pictures and icon into resources/pictures/.

How to run (by hand, after changing a drawing), from the repository root:

    /usr/bin/python3 resources/draw_pictures.py

It needs Debian's python3-pil (Pillow) and nothing else. Commit the pictures
it writes: the build only embeds the committed files and never runs this
script. The drawings use no randomness, so a run on the same Pillow gives the
same files again.
"""

import math
import os
import struct

from PIL import Image, ImageDraw, ImageFilter

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
SS = 4  # shapes are drawn this many times larger, then reduced (anti-aliasing)


# --- colour and geometry helpers --------------------------------------------

def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def field(w, h, colour_at):
    """An RGB image whose pixel (x, y) is colour_at(x / (w - 1), y / (h - 1))."""
    img = Image.new("RGB", (w, h))
    img.putdata([colour_at(x / (w - 1), y / (h - 1))
                 for y in range(h) for x in range(w)])
    return img


def quad(p0, p1, p2, n=24):
    """Points along a quadratic Bezier curve from p0 to p2."""
    pts = []
    for i in range(n + 1):
        t = i / n
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        pts.append((a * p0[0] + b * p1[0] + c * p2[0],
                    a * p0[1] + b * p1[1] + c * p2[1]))
    return pts


def linear_gradient(size, c1, c2, horizontal=False):
    """c1 at the top (or left) to c2 at the bottom (or right)."""
    ramp = Image.linear_gradient("L")
    if horizontal:
        ramp = ramp.rotate(90)
    mask = ramp.resize(size, Image.Resampling.BICUBIC)
    return Image.composite(Image.new("RGB", size, c2), Image.new("RGB", size, c1), mask)


class Layer:
    """A transparent RGBA drawing surface in picture coordinates, drawn SS times larger."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.img)

    @staticmethod
    def _pts(pts):
        return [(x * SS, y * SS) for x, y in pts]

    @staticmethod
    def _box(box):
        return [v * SS for v in box]

    def polygon(self, pts, fill):
        self.draw.polygon(self._pts(pts), fill=fill)

    def ellipse(self, box, fill=None, outline=None, width=0):
        self.draw.ellipse(self._box(box), fill=fill, outline=outline, width=round(width * SS))

    def circle(self, centre, r, fill):
        self.ellipse((centre[0] - r, centre[1] - r, centre[0] + r, centre[1] + r), fill=fill)

    def rect(self, box, fill, radius=0):
        if radius:
            self.draw.rounded_rectangle(self._box(box), radius=radius * SS, fill=fill)
        else:
            self.draw.rectangle(self._box(box), fill=fill)

    def stroke(self, pts, fill, width):
        """A polyline with round ends and joints."""
        self.draw.line(self._pts(pts), fill=fill, width=round(width * SS), joint="curve")
        for p in (pts[0], pts[-1]):
            self.circle(p, width / 2, fill)

    def arc(self, box, start, end, fill, width):
        self.draw.arc(self._box(box), start, end, fill=fill, width=round(width * SS))

    def gradient_shape(self, draw_mask, c1, c2, horizontal=False, box=None):
        """Fills the shape that draw_mask(ImageDraw, scale) paints with a gradient
        running over box (picture coordinates; the whole layer by default)."""
        mask = Image.new("L", self.img.size, 0)
        draw_mask(ImageDraw.Draw(mask), SS)
        x0, y0, x1, y1 = [round(v * SS) for v in (box or (0, 0, self.w, self.h))]
        grad = Image.new("RGB", self.img.size, c1)
        grad.paste(linear_gradient((max(1, x1 - x0), max(1, y1 - y0)), c1, c2, horizontal), (x0, y0))
        if horizontal:
            grad.paste(Image.new("RGB", (self.img.size[0], self.img.size[1]), c2), (x1, 0))
        else:
            grad.paste(Image.new("RGB", (self.img.size[0], self.img.size[1]), c2), (0, y1))
        self.img.paste(grad.convert("RGBA"), (0, 0), mask)

    def over(self, other):
        """Puts another layer of the same size on top of this one."""
        self.img.alpha_composite(other.img)

    def rotated(self, degrees, centre):
        out = Layer(self.w, self.h)
        out.img = self.img.rotate(degrees, Image.Resampling.BICUBIC,
                                  center=(centre[0] * SS, centre[1] * SS))
        out.draw = ImageDraw.Draw(out.img)
        return out

    def shadow(self, dx, dy, blur, opacity):
        """A soft dark copy of this layer's outline, offset by (dx, dy)."""
        alpha = self.img.getchannel("A").point(lambda a: round(a * opacity))
        out = Layer(self.w, self.h)
        shifted = Image.new("L", alpha.size, 0)
        shifted.paste(alpha, (round(dx * SS), round(dy * SS)))
        out.img = Image.merge("RGBA", (Image.new("L", alpha.size, 0),) * 3
                              + (shifted.filter(ImageFilter.GaussianBlur(blur * SS)),))
        out.draw = ImageDraw.Draw(out.img)
        return out

    def result(self):
        return self.img.resize((self.w, self.h), Image.Resampling.BOX)


def put(background, *layers):
    """Composites layers onto an RGB background; returns RGB."""
    img = background.convert("RGBA")
    for layer in layers:
        img.alpha_composite(layer.result())
    return img.convert("RGB")


def blurred(size, colour, paint, blur):
    """A translucent shape in one colour, painted by paint(ImageDraw) and blurred.
    The transparent area already holds the colour, so the blur leaves no dark rim."""
    shape = Image.new("RGBA", size, colour[:3] + (0,))
    paint(ImageDraw.Draw(shape))
    return shape.filter(ImageFilter.GaussianBlur(blur))


def soft_blobs(size, blobs, blur):
    """An RGBA overlay of translucent soft discs: (cx, cy, r, (r, g, b, a))."""
    over = Image.new("RGBA", size, (0, 0, 0, 0))
    for cx, cy, r, colour in blobs:
        over.alpha_composite(blurred(size, colour,
                                     lambda d: d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour),
                                     blur))
    return over


def wave_bands(size, bands, blur):
    """Translucent areas under gentle sine curves: (base_y, amplitude, periods, phase, (r, g, b, a))."""
    w, h = size
    over = Image.new("RGBA", size, (0, 0, 0, 0))
    for base, amp, periods, phase, colour in bands:
        pts = [(x, base + amp * math.sin(phase + periods * 2 * math.pi * x / w))
               for x in range(-8, w + 16, 4)]
        over.alpha_composite(blurred(size, colour,
                                     lambda d: d.polygon(pts + [(w + 16, h + 16), (-8, h + 16)], fill=colour),
                                     blur))
    return over


def overlay(img, over):
    out = img.convert("RGBA")
    out.alpha_composite(over)
    return out.convert("RGB")


# --- savers -----------------------------------------------------------------

def save_jpeg(img, name):
    img.convert("RGB").save(os.path.join(OUT, name), "JPEG", quality=92,
                            subsampling=0, optimize=True)


def save_bmp24(img, name):
    img.convert("RGB").save(os.path.join(OUT, name), "BMP")  # RGB is written as 24-bit


def save_gif(img, name):
    img = img.convert("RGB").quantize(256, method=Image.Quantize.MEDIANCUT,
                                      dither=Image.Dither.FLOYDSTEINBERG)
    img.save(os.path.join(OUT, name), "GIF", optimize=False)


def save_gif_transparent(rgba, name, matte):
    """GIF with one transparent colour. Edge pixels that are partly covered are
    blended with matte, the colour the picture is mostly shown on, so no light
    or dark fringe shows there."""
    alpha = rgba.getchannel("A")
    flat = Image.new("RGBA", rgba.size, matte + (255,))
    flat.alpha_composite(rgba)
    pal = flat.convert("RGB").quantize(255, method=Image.Quantize.MEDIANCUT,
                                       dither=Image.Dither.FLOYDSTEINBERG)
    palette = pal.getpalette()[:255 * 3]
    palette += [0, 0, 0] * (255 - len(palette) // 3)
    palette += list(matte)  # index 255: the transparent colour
    pal.putpalette(palette)
    hole = alpha.point(lambda a: 255 if a < 128 else 0)
    pal.paste(255, (0, 0), hole)
    pal.save(os.path.join(OUT, name), "GIF", transparency=255, optimize=False)


def save_ico_16(img, name):
    """A 32x32 icon with a 4-bit (16-colour) palette and a 1-bit transparency mask.
    img is a "P" image whose index 0 marks the transparent pixels."""
    w, h = img.size
    palette = img.getpalette()[:16 * 3]
    palette += [0, 0, 0] * (16 - len(palette) // 3)
    px = img.load()
    xor_rows, and_rows = [], []
    for y in range(h - 1, -1, -1):  # bitmaps are stored bottom-up
        xor_rows.append(bytes((px[x, y] << 4) | px[x + 1, y] for x in range(0, w, 2)))
        bits = 0
        for x in range(w):
            bits = (bits << 1) | (1 if px[x, y] == 0 else 0)
        and_rows.append(bits.to_bytes(w // 8, "big").ljust(((w + 31) // 32) * 4, b"\0"))
    pixels = b"".join(xor_rows) + b"".join(and_rows)
    colours = b"".join(bytes((palette[i * 3 + 2], palette[i * 3 + 1], palette[i * 3], 0))
                       for i in range(16))
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    image = header + colours + pixels
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w, h, 16, 0, 1, 4, len(image), 6 + 16)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(icondir + entry + image)


# --- the pictures -----------------------------------------------------------

def splash():
    """An open ring-bound organiser with index tabs and a pencil."""
    w, h = 157, 124
    bg = field(w, h, lambda u, v: mix(mix((238, 243, 250), (172, 193, 220), v),
                                       (250, 252, 255),
                                       0.55 * (1 - smooth(math.hypot(u - 0.3, v - 0.2) / 0.7))))

    book = Layer(w, h)
    book.gradient_shape(lambda d, s: d.rounded_rectangle([24 * s, 9 * s, 130 * s, 116 * s], 7 * s, fill=255),
                        (156, 62, 52), (104, 34, 30), box=(24, 9, 130, 116))
    tabs = [((222, 74, 62), 21), ((242, 192, 64), 38), ((96, 172, 104), 55), ((74, 132, 212), 72)]
    for colour, y in tabs:
        book.rect((116, y, 134, y + 13), colour, radius=3)
        book.rect((116, y + 10, 134, y + 13), mix(colour, (0, 0, 0), 0.18), radius=2)
    book.gradient_shape(lambda d, s: d.rectangle([33 * s, 14 * s, 125 * s, 111 * s], fill=255),
                        (255, 255, 255), (240, 238, 230), box=(33, 14, 125, 111))
    book.rect((122, 14, 125, 111), (222, 220, 212))
    for y in range(28, 108, 8):
        book.rect((44, y, 121, y + 0.8), (172, 196, 228))
    book.rect((49, 16, 49.8, 109), (232, 150, 150))
    ink = (38, 58, 142)
    for y, x0, x1 in ((25.5, 53, 102), (33.5, 53, 88), (49.5, 53, 110), (57.5, 53, 79)):
        book.stroke([(x, y - 1.6 * abs(math.sin((x - x0) * 0.55)) * (0.6 + 0.4 * math.sin(x * 0.21)))
                     for x in [x0 + i * 0.5 for i in range(int((x1 - x0) * 2) + 1)]], ink, 0.9)
    for y in range(22, 110, 12):
        book.circle((39, y), 2.1, (96, 92, 100))
        book.stroke([(28.5, y + 2.6), (39, y - 0.4)], (70, 72, 82), 3.0)
        book.stroke([(28.5, y + 2.2), (39, y - 0.8)], (214, 218, 228), 1.8)
        book.stroke([(30, y + 1.2), (37, y - 0.9)], (250, 250, 255), 0.6)
    book = book.rotated(4, (78, 62))

    pencil = Layer(w, h)
    a = math.radians(-38)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux

    def at(t, s):
        return (92 + ux * t + nx * s, 119 + uy * t + ny * s)

    half = 3.3
    pencil.polygon([at(0, -half), at(8, -half), at(8, half), at(0, half)], (238, 146, 150))
    pencil.polygon([at(8, -half), at(13, -half), at(13, half), at(8, half)], (192, 196, 206))
    pencil.polygon([at(13, -half), at(58, -half), at(58, half), at(13, half)], (246, 198, 62))
    pencil.polygon([at(13, 0.9), at(58, 0.9), at(58, half), at(13, half)], (222, 164, 40))
    pencil.polygon([at(58, -half), at(69, -0.9), at(69, 0.9), at(58, half)], (236, 204, 156))
    pencil.polygon([at(66.5, -1.5), at(72, 0), at(66.5, 1.5)], (58, 58, 64))

    return put(bg, book.shadow(2.5, 3, 2.5, 0.45), book, pencil.shadow(2, 2.5, 1.5, 0.4), pencil)


def login():
    """A steel padlock with a golden key in front of it."""
    w, h = 98, 84
    bg = field(w, h, lambda u, v: mix(mix((152, 222, 230), (30, 136, 158), 0.55 * u + 0.55 * v),
                                       (236, 250, 252),
                                       0.5 * (1 - smooth(math.hypot(u - 0.65, v - 0.35) / 0.55))))

    lock = Layer(w, h)
    lock.arc((56.5, 14, 82.5, 40), 180, 360, (78, 86, 104), 7.2)
    lock.rect((56.5, 26, 63.7, 44), (78, 86, 104))
    lock.rect((75.3, 26, 82.5, 44), (78, 86, 104))
    lock.arc((57.5, 15, 81.5, 39), 180, 360, (208, 214, 226), 5.2)
    lock.rect((57.5, 26, 62.7, 44), (208, 214, 226))
    lock.rect((76.3, 26, 81.5, 44), (208, 214, 226))
    lock.rect((58.6, 27, 59.8, 44), (248, 250, 255))
    lock.rect((51, 38, 89, 73), (64, 72, 92), radius=5)
    lock.gradient_shape(lambda d, s: d.rounded_rectangle([52 * s, 39 * s, 88 * s, 72 * s], 4 * s, fill=255),
                        (216, 224, 238), (112, 128, 158), box=(52, 39, 88, 72))
    lock.rect((55, 41, 85, 42.2), (246, 249, 255), radius=0.6)
    lock.circle((69.5, 52), 3.6, (40, 44, 58))
    lock.polygon([(67.6, 53), (71.4, 53), (72.4, 63), (66.6, 63)], (40, 44, 58))

    key = Layer(w, h)
    gold_dark, gold, gold_light = (150, 104, 22), (236, 184, 52), (255, 232, 140)
    a = math.radians(52)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    head = (20, 24)

    def at(t, s=0.0):
        return (head[0] + ux * t + nx * s, head[1] + uy * t + ny * s)

    key.stroke([at(8), at(56)], gold_dark, 6.4)
    key.stroke([at(8), at(56)], gold, 4.4)
    key.stroke([at(10, -1), at(55, -1)], gold_light, 1.1)
    for t0, depth in ((41, 7.5), (49, 5.5)):
        key.polygon([at(t0, 1.5), at(t0 + 5, 1.5), at(t0 + 5, depth + 1), at(t0, depth + 1)], gold_dark)
        key.polygon([at(t0 + 1, 2), at(t0 + 4, 2), at(t0 + 4, depth), at(t0 + 1, depth)], gold)
    key.circle(head, 12.2, gold_dark)
    key.circle(head, 11, gold)
    key.arc((head[0] - 9.5, head[1] - 9.5, head[0] + 9.5, head[1] + 9.5), 190, 280, gold_light, 1.6)
    key.circle(head, 4.6, gold_dark)
    hole = Layer(w, h)
    hole.circle(head, 3.6, (0, 0, 0, 255))
    key.img.paste((0, 0, 0, 0), (0, 0), hole.img.getchannel("A"))

    return put(bg, lock.shadow(2, 2.5, 2, 0.35), lock, key.shadow(2, 2.5, 1.8, 0.4), key)


def help_login():
    """A soft, light background: a cream to pale-blue wash with faint discs and waves."""
    w, h = 640, 480
    img = field(w, h, lambda u, v: mix((252, 248, 238), (208, 226, 240), 0.6 * u + 0.5 * v))
    img = overlay(img, soft_blobs((w, h), [
        (90, 70, 80, (255, 255, 255, 110)),
        (250, 40, 60, (226, 236, 250, 90)),
        (420, 120, 110, (255, 246, 226, 90)),
        (560, 60, 70, (232, 226, 246, 80)),
        (160, 220, 90, (222, 238, 246, 90)),
        (360, 300, 120, (255, 255, 255, 90)),
        (560, 330, 90, (226, 236, 250, 80)),
        (90, 400, 100, (246, 238, 226, 90)),
    ], 24))
    img = overlay(img, wave_bands((w, h), [
        (360, 26, 1.2, 0.4, (170, 200, 228, 46)),
        (395, 20, 1.6, 2.1, (150, 186, 220, 40)),
        (430, 14, 2.1, 4.0, (136, 172, 210, 40)),
    ], 3))
    return img


def form4():
    """A golden padlock."""
    w, h = 100, 127
    bg = field(w, h, lambda u, v: mix(mix((230, 236, 244), (158, 178, 204), v * 0.9 + u * 0.2),
                                       (255, 255, 255),
                                       0.45 * (1 - smooth(math.hypot(u - 0.5, v - 0.35) / 0.6))))
    lock = Layer(w, h)
    steel_dark, steel, steel_light = (86, 92, 108), (196, 202, 216), (248, 250, 255)
    lock.arc((29, 23, 71, 65), 180, 360, steel_dark, 11)
    lock.rect((29, 43, 40, 64), steel_dark)
    lock.rect((60, 43, 71, 64), steel_dark)
    lock.arc((30.5, 24.5, 69.5, 63.5), 180, 360, steel, 8)
    lock.rect((30.5, 43, 38.5, 64), steel)
    lock.rect((61.5, 43, 69.5, 64), steel)
    lock.arc((33, 27, 67, 61), 195, 265, steel_light, 1.8)
    lock.rect((32.2, 44, 34, 64), steel_light)

    lock.rect((17, 58, 83, 114), (134, 92, 18), radius=8)
    lock.gradient_shape(lambda d, s: d.rounded_rectangle([18.5 * s, 59.5 * s, 81.5 * s, 112.5 * s],
                                                         7 * s, fill=255),
                        (255, 222, 118), (204, 146, 34), box=(18.5, 59.5, 81.5, 112.5))
    lock.rect((22, 62.5, 78, 64.3), (255, 242, 190), radius=1)
    lock.rect((22, 107, 78, 109), (176, 120, 24), radius=1)
    for x, y in ((24.5, 69), (75.5, 69), (24.5, 103), (75.5, 103)):
        lock.circle((x, y), 2.0, (170, 118, 26))
        lock.circle((x - 0.4, y - 0.4), 1.2, (255, 232, 150))
    lock.circle((50, 80), 7.4, (150, 104, 20))
    lock.circle((50, 80), 6, (52, 36, 14))
    lock.polygon([(46.6, 82), (53.4, 82), (55.2, 99), (44.8, 99)], (52, 36, 14))
    lock.rect((44.8, 98.2, 55.2, 99.6), (150, 104, 20))

    return put(bg, lock.shadow(3, 4, 3, 0.4), lock)


def menu():
    """A calm blue background around RGB 1F7494 with a soft light and gentle waves."""
    w, h = 481, 460
    base = (31, 116, 148)

    def colour(u, v):
        c = mix(mix((52, 148, 180), base, smooth(v * 1.6)), (16, 76, 104), smooth((v - 0.45) / 0.55))
        return mix(c, (110, 196, 220), 0.35 * (1 - smooth(math.hypot(u - 0.5, (v - 0.12) * 1.3) / 0.6)))

    img = field(w, h, colour)
    img = overlay(img, wave_bands((w, h), [
        (300, 22, 0.9, 0.3, (120, 200, 226, 26)),
        (340, 18, 1.3, 1.9, (150, 214, 236, 24)),
        (380, 16, 1.7, 3.6, (10, 60, 90, 40)),
        (418, 12, 2.2, 5.0, (8, 50, 78, 46)),
    ], 3))
    return img


def _clip(over, under):
    """over, keeping only where under is opaque."""
    alpha = Image.composite(over.getchannel("A"), Image.new("L", over.size, 0), under.getchannel("A"))
    out = over.copy()
    out.putalpha(alpha)
    return out


def book():
    """An open book with a red ribbon, on a transparent background."""
    w, h = 128, 128
    lay = Layer(w, h)
    spine_top, spine_bottom = (64, 36), (64, 106)

    def page(side, drop=0.0, grow=0.0):
        """Outline of one page (side -1 left, +1 right), lowered by drop and widened by grow."""
        outer_top = (64 + side * (56 + grow), 28 + drop)
        outer_bottom = (64 + side * (55 + grow), 96 + drop)
        top = quad((spine_top[0], spine_top[1] + drop), (64 + side * 28, 18 + drop), outer_top)
        bottom = quad(outer_bottom, (64 + side * 28, 90 + drop), (spine_bottom[0], spine_bottom[1] + drop))
        return top + bottom

    for side in (-1, 1):
        lay.polygon(page(side, drop=7, grow=3.5), (96, 24, 30))
        lay.polygon(page(side, drop=5.5, grow=2.5), (150, 40, 46))
    for i, shade in enumerate(((196, 186, 166), (226, 218, 198), (206, 198, 178), (236, 230, 212))):
        for side in (-1, 1):
            lay.polygon(page(side, drop=4 - i, grow=1.2 - i * 0.3), shade)
    for side in (-1, 1):
        outline = page(side)
        lay.gradient_shape(lambda d, s, o=outline: d.polygon([(x * s, y * s) for x, y in o], fill=255),
                           (214, 206, 186) if side < 0 else (255, 253, 246),
                           (255, 253, 246) if side < 0 else (222, 214, 194),
                           horizontal=True,
                           box=(8, 0, 64, h) if side < 0 else (64, 0, 120, h))

        def on_page(u, t):
            """Point at fraction u from the spine across the page, t from top to bottom."""
            top = quad(spine_top, (64 + side * 28, 18), (64 + side * 56, 28), 100)
            bottom = quad((64 + side * 55, 96), (64 + side * 28, 90), spine_bottom, 100)
            p, q = top[round(u * 100)], bottom[100 - round(u * 100)]
            return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)

        lengths = (0.78, 0.74, 0.78, 0.5, 0.0, 0.78, 0.76, 0.78, 0.62) if side < 0 else \
                  (0.78, 0.78, 0.66, 0.0, 0.78, 0.74, 0.78, 0.78, 0.4)
        for row, length in enumerate(lengths):
            if length:
                t = 0.16 + row * 0.085
                # lines are flush with the left margin of either page
                start = 0.12 if side > 0 else 0.88 - length
                lay.stroke([on_page(start + k * (length / 12), t) for k in range(13)], (150, 154, 168), 1.1)
    # the pages darken towards the fold
    shade = Layer(w, h)
    for k in range(6, -1, -1):
        shade.rect((64 - 1 - k * 1.4, 20, 64 + 1 + k * 1.4, 110), (90, 70, 50, 150 - k * 18))
    lay.img.alpha_composite(_clip(shade.img.filter(ImageFilter.GaussianBlur(SS)), lay.img))
    lay.stroke([(64, 36), (64, 106)], (176, 164, 140), 0.9)
    lay.polygon([(70, 34), (76, 34), (76, 120), (73, 115), (70, 120)], (186, 28, 40))
    lay.polygon([(70, 34), (71.5, 34), (71.5, 118.5), (70, 120)], (226, 70, 76))
    return lay.result()


def help2():
    """A round blue badge with a white question mark."""
    w, h = 100, 117
    bg = field(w, h, lambda u, v: mix(mix((234, 241, 250), (176, 198, 226), v * 0.9 + u * 0.15),
                                       (255, 255, 255),
                                       0.4 * (1 - smooth(math.hypot(u - 0.5, v - 0.4) / 0.6))))
    badge = Layer(w, h)
    cx, cy, r = 50, 56, 38
    badge.circle((cx, cy), r + 3, (255, 255, 255))
    badge.gradient_shape(lambda d, s: d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=255),
                         (96, 164, 238), (24, 72, 164), box=(cx - r, cy - r, cx + r, cy + r))
    gloss = Layer(w, h)
    gloss.ellipse((cx - 27, cy - 35, cx + 27, cy - 4), fill=(255, 255, 255, 70))
    badge.over(gloss)

    mark = Layer(w, h)
    white = (255, 255, 255)
    hook = [(cx + 13 * math.cos(math.radians(a)), cy - 12 + 13 * math.sin(math.radians(a)))
            for a in range(200, 381, 10)]
    mark.stroke(hook + quad(hook[-1], (cx, cy - 2), (cx, cy + 8), 8)[1:], white, 8.5)
    mark.circle((cx, cy + 21), 5.4, white)
    return put(bg, badge.shadow(2, 3, 3, 0.35), badge, mark.shadow(1, 1.5, 1, 0.35), mark)


def about():
    """A calm dark-teal background with faint rays of light and rings."""
    w, h = 800, 600

    def colour(u, v):
        c = mix((20, 98, 102), (2, 34, 40), 0.65 * u + 0.6 * v)
        return mix(c, (40, 128, 128), 0.4 * (1 - smooth(math.hypot(u - 0.2, v - 0.1) / 0.6)))

    img = field(w, h, colour)
    for angle, spread, alpha in ((18, 5, 30), (31, 4, 22), (44, 6, 26), (58, 3.5, 18)):
        a0, a1 = math.radians(angle - spread / 2), math.radians(angle + spread / 2)
        wedge = [(-60, -60), (-60 + 1400 * math.cos(a0), -60 + 1400 * math.sin(a0)),
                 (-60 + 1400 * math.cos(a1), -60 + 1400 * math.sin(a1))]
        tint = (170, 230, 220, alpha)
        img = overlay(img, blurred((w, h), tint, lambda d: d.polygon(wedge, fill=tint), 18))
    for r, alpha in ((150, 30), (230, 24), (310, 18), (390, 14)):
        tint = (150, 220, 210, alpha)
        img = overlay(img, blurred((w, h), tint,
                                   lambda d: d.ellipse((700 - r, 560 - r, 700 + r, 560 + r),
                                                       outline=tint, width=3), 2))
    return overlay(img, soft_blobs((w, h), [
        (120, 90, 60, (160, 230, 220, 22)),
        (620, 140, 80, (160, 230, 220, 16)),
        (260, 470, 90, (120, 200, 200, 14)),
    ], 30))


def calculator():
    """A person sitting at a desk, typing on a keyboard in front of a monitor."""
    w, h = 107, 98
    floor_y = 80

    def colour(u, v):
        y = v * (h - 1)
        if y < floor_y:
            return mix((222, 232, 242), (184, 202, 224), y / floor_y)
        return mix((156, 134, 110), (120, 100, 82), (y - floor_y) / (h - floor_y))

    bg = field(w, h, colour)
    scene = Layer(w, h)
    scene.rect((0, floor_y - 1, w, floor_y + 0.5), (120, 104, 88))

    # chair
    chair = (56, 58, 70)
    scene.rect((8, 34, 14.5, 66), chair, radius=3)
    scene.rect((10, 63, 38, 68), chair, radius=2)
    scene.rect((22, 68, 26, 84), (110, 112, 124))
    scene.stroke([(12, 85), (37, 85)], (80, 82, 94), 2.6)
    for x in (12.5, 36.5):
        scene.circle((x, 88), 2.2, (40, 40, 48))

    # legs (behind the desk top)
    trousers, shoe = (52, 66, 112), (44, 32, 30)
    scene.stroke([(24, 63), (47, 64.5)], trousers, 9)
    scene.stroke([(47, 64.5), (49, 85)], trousers, 7)
    scene.ellipse((45.5, 84, 58, 90.5), fill=shoe)

    # desk
    wood, wood_dark = (178, 126, 74), (128, 84, 44)
    scene.rect((98, 62, 102.5, floor_y + 1), wood_dark)
    scene.rect((40, 62, 44, floor_y + 1), wood_dark)
    scene.rect((38, 58, 106, 63), wood, radius=1)
    scene.rect((38, 61.5, 106, 63), wood_dark)

    # monitor
    scene.ellipse((73, 55.5, 95, 59.5), fill=(60, 64, 76))
    scene.rect((81, 47, 87, 57), (78, 82, 96))
    scene.rect((62, 16, 104, 50), (46, 50, 62), radius=2.5)
    scene.gradient_shape(lambda d, s: d.rectangle([65.5 * s, 19.5 * s, 100.5 * s, 46 * s], fill=255),
                         (112, 190, 240), (38, 96, 178), box=(65.5, 19.5, 100.5, 46))
    glare = Layer(w, h)
    glare.polygon([(65.5, 19.5), (84, 19.5), (72, 46), (65.5, 46)], (255, 255, 255, 34))
    scene.over(glare)
    for y, x1 in ((24, 94), (28.5, 88), (33, 96), (37.5, 84), (42, 91)):
        scene.stroke([(69.5, y), (x1, y)], (236, 246, 255), 1.4)
    scene.circle((100.5, 48), 0.8, (120, 230, 140))

    # keyboard
    scene.polygon([(45, 55), (72, 55), (74.5, 58.2), (43, 58.2)], (98, 100, 112))
    scene.polygon([(45.6, 55.4), (71.4, 55.4), (73.3, 57.6), (44.2, 57.6)], (228, 230, 236))
    for x in range(47, 72, 3):
        scene.rect((x, 56.1, x + 1.6, 56.7), (170, 174, 186))

    # person
    shirt, shirt_dark, skin, hair = (212, 92, 62), (176, 66, 44), (240, 196, 158), (84, 52, 34)
    scene.stroke([(25, 60), (29, 40)], shirt, 12)
    scene.stroke([(30.5, 33), (31.5, 38)], skin, 5)
    scene.circle((33, 26.5), 8, skin)
    scene.polygon([(24.6, 27), (25.8, 21), (30, 18.2), (36, 18), (40.4, 21.6), (41, 24.2),
                   (36, 22.6), (32.6, 24.5), (31.5, 30.5), (27, 33)], hair)
    scene.circle((37.6, 25.8), 0.9, (50, 40, 40))
    scene.polygon([(40.6, 27), (42.4, 29.4), (40.4, 29.8)], (226, 172, 134))
    scene.stroke([(31, 42), (39.5, 53.5), (52, 55.4)], shirt_dark, 6)
    scene.stroke([(31, 42), (39.5, 53.5), (52, 55.4)], shirt, 4.6)
    scene.circle((54, 55.2), 2.6, skin)
    return put(bg, scene)


def icon():
    """The program's icon: a blue ring-bound organiser with index tabs and a ribbon,
    drawn pixel by pixel in 16 colours; index 0 is transparent."""
    palette = [
        (0, 0, 0),        # 0 transparent
        (18, 28, 68),     # 1 outline
        (44, 96, 188),    # 2 cover
        (104, 152, 228),  # 3 cover highlight
        (26, 62, 136),    # 4 cover shadow
        (255, 255, 255),  # 5 white
        (214, 216, 224),  # 6 page edge
        (140, 142, 156),  # 7 grey
        (204, 208, 220),  # 8 ring
        (84, 88, 104),    # 9 ring shadow
        (224, 44, 44),    # 10 red
        (140, 20, 30),    # 11 dark red
        (250, 200, 56),   # 12 gold
        (252, 244, 206),  # 13 label
        (112, 146, 204),  # 14 label lines
        (70, 176, 92),    # 15 green
    ]
    img = Image.new("P", (32, 32), 0)
    img.putpalette([c for rgb in palette for c in rgb])
    d = ImageDraw.Draw(img)
    # index tabs behind the pages
    for y, c in ((7, 10), (13, 12), (19, 15)):
        d.rectangle((26, y, 29, y + 4), fill=1)
        d.rectangle((26, y + 1, 28, y + 3), fill=c)
    # page block on the right
    d.rectangle((8, 2, 27, 29), fill=1)
    d.rectangle((23, 3, 26, 28), fill=5)
    for y in range(4, 28, 2):
        d.line((23, y, 26, y), fill=6)
    # front cover
    d.rectangle((7, 2, 23, 29), fill=1)
    d.rectangle((8, 3, 22, 28), fill=2)
    d.line((9, 3, 9, 28), fill=3)
    d.line((8, 3, 22, 3), fill=3)
    d.line((22, 4, 22, 28), fill=4)
    d.line((9, 28, 22, 28), fill=4)
    # label with two lines of writing
    d.rectangle((12, 7, 20, 13), fill=1)
    d.rectangle((13, 8, 19, 12), fill=13)
    d.line((14, 9, 18, 9), fill=14)
    d.line((14, 11, 17, 11), fill=14)
    # ribbon hanging below the cover
    d.rectangle((17, 26, 19, 31), fill=10)
    d.line((19, 26, 19, 31), fill=11)
    d.point((18, 31), fill=0)
    # rings along the spine
    for y in range(5, 28, 4):
        d.line((4, y + 1, 9, y + 1), fill=9)
        d.line((4, y, 9, y), fill=8)
        d.point((3, y), fill=9)
        d.point((10, y + 1), fill=1)
        d.point((5, y), fill=5)
    return img


# --- the record books' pictures ---------------------------------------------

def form1():
    """Personal records: a warm evening light with an open address book and a pen
    on the left, where no box covers the picture."""
    w, h = 744, 436

    def colour(u, v):
        c = mix((252, 214, 170), (222, 124, 112), smooth(0.7 * u + 0.5 * v))
        return mix(c, (255, 244, 214), 0.55 * (1 - smooth(math.hypot(u - 0.15, v - 0.2) / 0.55)))

    img = field(w, h, colour)
    img = overlay(img, soft_blobs((w, h), [
        (60, 40, 34, (255, 250, 226, 60)),
        (180, 70, 22, (255, 240, 210, 50)),
        (270, 30, 16, (255, 236, 200, 46)),
        (640, 380, 60, (150, 60, 80, 30)),
        (420, 350, 40, (255, 226, 190, 30)),
    ], 10))
    img = overlay(img, wave_bands((w, h), [
        (360, 10, 1.1, 0.8, (120, 40, 70, 26)),
        (392, 8, 1.6, 2.4, (110, 30, 60, 34)),
    ], 3))

    book = Layer(w, h)
    cx, top, bottom = 160, 150, 272
    # the cover, a little larger than the pages
    book.rect((cx - 112, top - 6, cx + 112, bottom + 8), (128, 44, 52), radius=8)
    for side in (-1, 1):
        x0, x1 = (cx - 104, cx - 2) if side < 0 else (cx + 2, cx + 104)
        book.gradient_shape(lambda d, s, a=x0, b=x1: d.rounded_rectangle([a * s, top * s, b * s, bottom * s],
                                                                         4 * s, fill=255),
                            (250, 246, 236) if side < 0 else (255, 253, 246),
                            (226, 218, 200) if side < 0 else (244, 238, 224),
                            horizontal=True, box=(x0, top, x1, bottom))
        for row in range(7):
            y = top + 22 + row * 14
            book.stroke([(x0 + 14, y), (x1 - 14 - (row % 3) * 10, y)], (176, 170, 184), 1.2)
    # index tabs along the right edge
    for i, tint in enumerate(((232, 96, 88), (246, 178, 72), (104, 170, 120), (86, 140, 210))):
        y = top + 8 + i * 26
        book.rect((cx + 104, y, cx + 118, y + 20), tint, radius=3)
    book.stroke([(cx, top + 2), (cx, bottom - 2)], (190, 178, 160), 1.4)

    pen = Layer(w, h)
    pen.stroke([(cx + 30, bottom + 14), (cx + 122, top + 40)], (40, 46, 72), 7)
    pen.stroke([(cx + 34, bottom + 10), (cx + 118, top + 44)], (96, 104, 150), 2)
    pen.polygon([(cx + 26, bottom + 20), (cx + 24, bottom + 28), (cx + 32, bottom + 22)], (210, 180, 90))
    return put(img, book.shadow(4, 6, 5, 0.35), book, pen.shadow(3, 4, 3, 0.3), pen)


def form2():
    """Work records: a cool morning sky over a city, with a briefcase on the right."""
    w, h = 688, 434

    def colour(u, v):
        c = mix((206, 222, 240), (120, 150, 190), smooth(0.3 * u + 0.8 * v))
        return mix(c, (246, 250, 255), 0.5 * (1 - smooth(math.hypot(u - 0.8, v - 0.1) / 0.5)))

    img = field(w, h, colour)
    city = Layer(w, h)
    x = -10
    k = 0
    while x < w + 10:
        bw = 34 + (k * 37) % 40
        bh = 40 + (k * 53) % 70
        city.rect((x, 395 - bh, x + bw, h), (92, 112, 146, 120))
        for wy in range(395 - bh + 8, 392, 12):
            for wx in range(int(x) + 6, int(x + bw) - 6, 10):
                if (wx + wy + k) % 3:
                    city.rect((wx, wy, wx + 4, wy + 5), (236, 226, 170, 110))
        x += bw + 6
        k += 1
    img = put(img, city)
    img = overlay(img, soft_blobs((w, h), [
        (600, 40, 50, (255, 255, 255, 70)),
        (90, 50, 40, (255, 255, 255, 40)),
    ], 16))

    case = Layer(w, h)
    cx, cy = 585, 205
    case.rect((cx - 28, cy - 52, cx + 28, cy - 30), (70, 44, 26), radius=8)
    case.rect((cx - 20, cy - 46, cx + 20, cy - 30), (0, 0, 0, 0))  # the opening of the handle
    case.rect((cx - 70, cy - 34, cx + 70, cy + 50), (98, 60, 34), radius=10)
    case.gradient_shape(lambda d, s: d.rounded_rectangle([(cx - 67) * s, (cy - 31) * s, (cx + 67) * s, (cy + 47) * s],
                                                         8 * s, fill=255),
                        (176, 116, 70), (120, 74, 40), box=(cx - 67, cy - 31, cx + 67, cy + 47))
    case.rect((cx - 67, cy - 2, cx + 67, cy + 3), (90, 54, 30))
    case.rect((cx - 10, cy - 6, cx + 10, cy + 8), (214, 182, 96), radius=2)
    case.rect((cx - 6, cy - 2, cx + 6, cy + 4), (150, 118, 50), radius=1)
    return put(img, case.shadow(4, 5, 4, 0.35), case)


def form6():
    """The password keeper: a golden key on a deep blue-violet night, with faint stars."""
    w, h = 535, 389

    def colour(u, v):
        c = mix((44, 52, 112), (18, 16, 48), smooth(0.4 * u + 0.7 * v))
        return mix(c, (92, 96, 170), 0.45 * (1 - smooth(math.hypot(u - 0.5, v - 0.68) / 0.45)))

    img = field(w, h, colour)
    stars = Layer(w, h)
    for i in range(60):
        x = (i * 97) % w
        y = (i * 61 + (i * i) % 37) % 150
        stars.circle((x, y), 0.6 + (i % 3) * 0.35, (255, 255, 240, 90 + (i % 4) * 30))
    img = put(img, stars)

    key = Layer(w, h)
    gold_dark, gold, gold_light = (150, 100, 20), (236, 190, 80), (255, 236, 160)
    cx, cy = 168, 268
    key.circle((cx, cy), 44, gold_dark)
    key.gradient_shape(lambda d, s: d.ellipse([(cx - 41) * s, (cy - 41) * s, (cx + 41) * s, (cy + 41) * s], fill=255),
                       gold_light, gold, box=(cx - 41, cy - 41, cx + 41, cy + 41))
    key.circle((cx, cy), 18, (0, 0, 0, 0))  # the hole of the bow
    key.arc((cx - 19, cy - 19, cx + 19, cy + 19), 0, 360, gold_dark, 2.5)
    key.rect((cx + 40, cy - 9, cx + 250, cy + 9), gold_dark, radius=4)
    key.gradient_shape(lambda d, s: d.rounded_rectangle([(cx + 40) * s, (cy - 7) * s, (cx + 248) * s, (cy + 7) * s],
                                                        3 * s, fill=255),
                       gold_light, gold, box=(cx + 40, cy - 7, cx + 248, cy + 7))
    for bx, depth in ((cx + 200, 34), (cx + 224, 24), (cx + 176, 20)):
        key.rect((bx, cy + 5, bx + 16, cy + depth), gold_dark, radius=2)
        key.rect((bx + 2, cy + 5, bx + 14, cy + depth - 2), gold, radius=2)
    glow = soft_blobs((w, h), [(cx + 90, cy, 150, (255, 220, 140, 36))], 40)
    return put(overlay(img, glow), key.shadow(4, 6, 5, 0.5), key)


def kalend():
    """A leaf of a wall calendar with a red heading and one day marked."""
    w, h = 121, 118
    bg = field(w, h, lambda u, v: mix((236, 242, 250), (190, 206, 228), 0.6 * v + 0.3 * u))
    page = Layer(w, h)
    page.rect((14, 16, 108, 108), (255, 255, 255), radius=6)
    page.gradient_shape(lambda d, s: d.rounded_rectangle([14 * s, 16 * s, 108 * s, 40 * s], 6 * s, fill=255),
                        (236, 84, 76), (190, 40, 44), box=(14, 16, 108, 40))
    page.rect((14, 34, 108, 40), (190, 40, 44))
    for x in (38, 84):
        page.rect((x - 3, 8, x + 3, 24), (96, 100, 116), radius=3)
        page.circle((x, 22), 2.2, (60, 62, 76))
    for row in range(5):
        for col in range(7):
            x, y = 20 + col * 12.4, 46 + row * 12
            marked = (row, col) == (2, 0)
            page.rect((x, y, x + 9, y + 8), (220, 60, 60) if marked else
                      ((244, 214, 214) if col >= 5 else (222, 228, 240)), radius=1.5)
    return put(bg, page.shadow(2, 3, 3, 0.35), page)


# --- notepad toolbar: the button pictures --------------------------------------
# Fifteen 16-colour button pictures, 22 pixels high, drawn pixel by pixel in the
# standard 16-colour palette. A raised button is a light grey face inside a black
# outline whose corner pixels are face-coloured, with a white highlight along the top
# and left and a two-pixel dark grey shadow along the bottom and right; a pressed one
# has a dark grey line along the top and left instead, and its glyph one pixel right
# and down. The pressed new-document picture has a face-coloured column on its left.

VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DKRED, OLIVE, NAVY, LTGREY, DKGREY, BLUE, YELLOW, WHITE = 0, 1, 3, 4, 7, 8, 12, 11, 15
BUTTON_HEIGHT = 22


class Glyph:
    """A 16 x 16 glyph; None marks pixels that let the button face show."""

    SIZE = 16

    def __init__(self):
        self.px = [[None] * self.SIZE for _ in range(self.SIZE)]

    def put(self, x, y, c):
        if 0 <= x < self.SIZE and 0 <= y < self.SIZE:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, outline=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                c = outline if edge and outline is not None else fill
                if c is not None:
                    self.put(x, y, c)

    def art(self, rows, colours):
        for y, row in enumerate(rows):
            assert len(row) == self.SIZE, row
            for x, ch in enumerate(row):
                if ch != ".":
                    self.put(x, y, colours[ch])

    def page(self, x0, y0, w, h, writing):
        """A white sheet with its top right corner folded over; writing draws lines on it."""
        x1, y1, fold = x0 + w - 1, y0 + h - 1, 3
        self.rect(x0, y0, x1, y1, fill=WHITE, outline=BLACK)
        for dy in range(fold + 1):
            for dx in range(fold + 1):
                if dy == fold or dx == 0 or dx == dy:
                    c = BLACK
                elif dx < dy:
                    c = WHITE
                else:
                    c = None
                self.px[y0 + dy][x1 - fold + dx] = c
        if writing:
            for y in range(y0 + 3, y1 - 1, 2):
                right = x1 - fold - 1 if y <= y0 + fold else x1 - 2
                for x in range(x0 + 2, right + 1):
                    self.put(x, y, NAVY)

    def bbox(self):
        cells = [(x, y) for y in range(self.SIZE) for x in range(self.SIZE) if self.px[y][x] is not None]
        xs, ys = [x for x, _ in cells], [y for _, y in cells]
        return min(xs), min(ys), max(xs), max(ys)


def glyph_new():
    g = Glyph()
    g.page(2, 0, 12, 16, writing=False)
    return g


def glyph_open():
    g = Glyph()
    g.art([
        "................",
        "..........KKK...",
        ".........K...K.K",
        "..............KK",
        ".KKK.........KKK",
        "KWYYKKKKKKK.....",
        "KWYYYYYYYYK.....",
        "KWYYYYYYYYK.....",
        "KWYYYYKKKKKKKKKK",
        "KWYYYKOOOOOOOOOK",
        "KWYYKOOOOOOOOOK.",
        "KWYKOOOOOOOOOK..",
        "KWKOOOOOOOOOK...",
        "KKOOOOOOOOOK....",
        "KKKKKKKKKKK.....",
        "................",
    ], {"K": BLACK, "Y": YELLOW, "W": WHITE, "O": OLIVE})
    return g


def glyph_cut():
    g = Glyph()
    g.art([
        "...K......K.....",
        "...K......K.....",
        "...KK....KK.....",
        "....K....K......",
        "....KK..KK......",
        ".....K..K.......",
        ".....KKKK.......",
        "......KK........",
        ".....BBBB.......",
        "...BBB..BBB.....",
        "..B..B..B..B....",
        ".B...B..B...B...",
        ".B...B..B...B...",
        ".B...B..B...B...",
        "..BBB....BBB....",
        "................",
    ], {"K": BLACK, "B": NAVY})
    return g


def glyph_copy():
    g = Glyph()
    g.page(0, 0, 10, 12, writing=True)
    g.page(6, 4, 10, 12, writing=True)
    return g


def glyph_paste():
    g = Glyph()
    g.rect(0, 2, 11, 15, fill=OLIVE, outline=BLACK)
    g.rect(3, 0, 8, 3, fill=LTGREY, outline=BLACK)
    g.page(6, 6, 10, 10, writing=True)
    return g


def tool_button(w, glyph, pressed):
    """A w x 22 button picture: raised, or pressed (sunk, glyph one pixel right and down)."""
    h = BUTTON_HEIGHT
    img = Image.new("P", (w, h), LTGREY)
    img.putpalette([c for rgb in VGA16 for c in rgb])
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), outline=BLACK)
    for corner in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        img.putpixel(corner, LTGREY)
    if pressed:
        d.line((1, 1, w - 2, 1), fill=DKGREY)
        d.line((1, 1, 1, h - 2), fill=DKGREY)
    else:
        d.line((1, 1, w - 3, 1), fill=WHITE)
        d.line((1, 1, 1, h - 3), fill=WHITE)
        d.line((1, h - 2, w - 2, h - 2), fill=DKGREY)
        d.line((2, h - 3, w - 2, h - 3), fill=DKGREY)
        d.line((w - 2, 1, w - 2, h - 2), fill=DKGREY)
        d.line((w - 3, 2, w - 3, h - 2), fill=DKGREY)
    # The glyph in the middle of the face between the highlight and the shadow.
    x0, y0, x1, y1 = glyph.bbox()
    left = 2 + (w - 5 - (x1 - x0 + 1)) // 2 + (1 if pressed else 0)
    top = 2 + (h - 5 - (y1 - y0 + 1)) // 2 + (1 if pressed else 0)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            c = glyph.px[y][x]
            if c is not None:
                img.putpixel((left + x - x0, top + y - y0), c)
    return img


def shifted_right(img):
    """The picture one pixel wider: a column of the face colour on its left."""
    w, h = img.size
    wide = Image.new("P", (w + 1, h), LTGREY)
    wide.putpalette(img.getpalette())
    wide.paste(img, (1, 0))
    return wide


def save_bmp_16(img, name):
    """A 4-bit (16-colour) Windows bitmap in the standard palette."""
    w, h = img.size
    px = img.load()
    stride = ((w * 4 + 31) // 32) * 4
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        nibbles = [px[x, y] for x in range(w)] + [0]
        rows.append(bytes((nibbles[x] << 4) | nibbles[x + 1] if x + 1 < w else nibbles[x] << 4
                          for x in range(0, w, 2)).ljust(stride, b"\0"))
    pixels = b"".join(rows)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA16)
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(header + info + colours + pixels)


def toolbar_buttons():
    """Every button's raised (Up) and pressed (Dn) picture, by holder name."""
    pictures = {}
    for name, w, glyph in (("imgFileNewButton", 24, glyph_new()),
                           ("imgFileOpenButton", 24, glyph_open()),
                           ("imgCutButton", 25, glyph_cut()),
                           ("imgCopyButton", 25, glyph_copy()),
                           ("imgPasteButton", 25, glyph_paste())):
        pictures[name + "Up"] = tool_button(w, glyph, pressed=False)
        pictures[name + "Dn"] = tool_button(w, glyph, pressed=True)
    pictures["imgFileNewButtonDn"] = shifted_right(pictures["imgFileNewButtonDn"])
    return pictures


def save_toolbar_buttons():
    for name, img in toolbar_buttons().items():
        save_bmp_16(img, name + ".bmp")


def main():
    os.makedirs(OUT, exist_ok=True)
    splash_img = splash()
    save_bmp24(splash_img, "splash.bmp")
    save_gif(login(), "login.gif")
    save_jpeg(help_login(), "helplogin.jpg")
    save_jpeg(form4(), "form4.jpg")
    save_jpeg(menu(), "menu.jpg")
    save_gif_transparent(book(), "book.gif", matte=(31, 116, 148))
    save_jpeg(help2(), "help2.jpg")
    save_jpeg(about(), "about.jpg")
    save_gif(calculator(), "calculator.gif")
    ico = icon()
    save_ico_16(ico, "icon.ico")
    ico.save(os.path.join(OUT, "icon.png"), "PNG", transparency=0, bits=4, optimize=False)
    save_jpeg(form1(), "form1.jpg")
    save_jpeg(form2(), "form2.jpg")
    save_jpeg(form6(), "form6.jpg")
    save_gif(kalend(), "kalend.gif")
    save_toolbar_buttons()


if __name__ == "__main__":
    main()
