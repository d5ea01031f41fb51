#!/usr/bin/env python3
"""Generates the demo media of the data folder with GStreamer and ImageMagick.

Usage: python3 tools/make_media.py {videos|null|images|audio|all} DEST

Clips are MJPEG in AVI (every frame a key frame: cheap seeks and reverse play).
Every encode is a separate process; they run in parallel, one per core.
"""
import colorsys
import concurrent.futures
import os
import shlex
import shutil
import subprocess
import sys

# Length of the clips the slots and Tramova play: long enough to be seen playing after a cue,
# at a few hundred kilobytes a second each.
CLIP_SECONDS = 10
# Clip folders: name -> list of (file stem, videotestsrc properties, seconds, with audio tone).
CLIP_FOLDERS = {
    "cores": [
        ("bola_vermelha", "pattern=ball foreground-color=0xffff3030 background-color=0xff101040 motion=wavy", CLIP_SECONDS, False),
        ("bola_verde", "pattern=ball foreground-color=0xff30ff60 background-color=0xff301010 motion=sweep", CLIP_SECONDS, False),
        ("bola_azul", "pattern=ball foreground-color=0xff40a0ff background-color=0xff202020 motion=hsweep", CLIP_SECONDS, False),
        ("barra_amarela", "pattern=bar foreground-color=0xffffd020 background-color=0xff200830 horizontal-speed=4", CLIP_SECONDS, False),
        ("barra_magenta", "pattern=bar foreground-color=0xffff30d0 background-color=0xff002020 horizontal-speed=-3", CLIP_SECONDS, False),
    ],
    "padroes": [
        ("barras_cor", "pattern=smpte horizontal-speed=2", CLIP_SECONDS, False),
        ("xadrez", "pattern=checkers-8 horizontal-speed=1", CLIP_SECONDS, False),
        ("cata_vento", "pattern=pinwheel horizontal-speed=3", CLIP_SECONDS, False),
        ("raios", "pattern=spokes horizontal-speed=-2", CLIP_SECONDS, False),
        ("placa_zonas", "pattern=zone-plate kt=2 kx2=20 ky2=20", CLIP_SECONDS, False),
        ("gradiente", "pattern=gradient horizontal-speed=5", CLIP_SECONDS, False),
    ],
    "movimento": [
        ("neve", "pattern=snow", CLIP_SECONDS, True),
        ("circular", "pattern=circular horizontal-speed=2", CLIP_SECONDS, True),
        ("cores_todas", "pattern=colors horizontal-speed=6", CLIP_SECONDS, True),
        ("zona_croma", "pattern=chroma-zone-plate kt=3 kx2=12 ky2=12", CLIP_SECONDS, True),
    ],
}
# The paging folder: this many tiny one-second clips, so the browser shows a second page.
PAGING_FOLDER = "muitos"
PAGING_CLIPS = 46

FPS = 25


def argb(r, g, b):
    return "0xff%02x%02x%02x" % (r, g, b)


def paging_clips():
    """46 distinct tiny clips: a moving bar whose colour walks round the hue circle."""
    clips = []
    for i in range(PAGING_CLIPS):
        r, g, b = colorsys.hsv_to_rgb(i / PAGING_CLIPS, 0.85, 1.0)
        fg = argb(int(r * 255), int(g * 255), int(b * 255))
        speed = (i % 7) - 3 or 2
        props = "pattern=bar foreground-color=%s background-color=0xff141414 horizontal-speed=%d" % (fg, speed)
        clips.append(("clip_%02d" % (i + 1), props, 1, False))
    return clips


def clip_pipeline(path, props, seconds, width, height, audio):
    frames = seconds * FPS
    video = ("videotestsrc num-buffers=%d %s ! video/x-raw,width=%d,height=%d,framerate=%d/1 "
             "! videoconvert ! video/x-raw,format=I420 ! jpegenc quality=85 ! mux. "
             % (frames, props, width, height, FPS))
    sound = ""
    if audio:
        # A quiet tone, 0.1 s per buffer, as long as the picture.
        sound = ("audiotestsrc num-buffers=%d samplesperbuffer=4410 wave=sine freq=330 volume=0.2 "
                 "! audio/x-raw,rate=44100,channels=2,format=S16LE ! mux. " % (seconds * 10))
    return "avimux name=mux ! filesink location=%s %s%s" % (shlex.quote(path), video, sound)


def run_gst(description):
    # Locations are shell-quoted in the description, so folders with blanks stay one argument.
    args = ["gst-launch-1.0", "-q"] + shlex.split(description)
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if result.returncode != 0:
        raise RuntimeError("gst-launch failed: %s\n%s" % (description, result.stdout.decode(errors="replace")))


def run_all(jobs):
    """Runs (callable, args) jobs in parallel; the first failure stops the run with its message."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        futures = [pool.submit(fn, *args) for fn, args in jobs]
        for f in futures:
            f.result()


def fresh_dir(path):
    if os.path.isdir(path):
        shutil.rmtree(path)
    os.makedirs(path)


def video_jobs(dest):
    jobs = []
    root = os.path.join(dest, "_videos")
    os.makedirs(root, exist_ok=True)
    folders = dict(CLIP_FOLDERS)
    folders[PAGING_FOLDER] = paging_clips()
    for folder, clips in folders.items():
        out = os.path.join(root, folder)
        fresh_dir(out)
        small = folder == PAGING_FOLDER
        for stem, props, seconds, audio in clips:
            path = os.path.join(out, stem + ".avi")
            w, h = (160, 120) if small else (320, 240)
            jobs.append((run_gst, (clip_pipeline(path, props, seconds, w, h, audio),)))
    return jobs


def null_jobs(dest):
    """interface/null.mov: the empty-cell clip, one second of black (MJPEG in AVI despite the name)."""
    out = os.path.join(dest, "interface")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "null.mov")
    return [(run_gst, (clip_pipeline(path, "pattern=black", 1, 64, 48, False),))]


def run_convert(args):
    result = subprocess.run(["convert"] + args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if result.returncode != 0:
        raise RuntimeError("convert failed: %s\n%s" % (" ".join(args), result.stdout.decode(errors="replace")))


def image_jobs(dest):
    """A few 320x240 three-channel pictures, one or more of each extension the image layer lists."""
    out = os.path.join(dest, "_images")
    fresh_dir(out)
    p = lambda name: os.path.join(out, name)
    rgb = ["-alpha", "off", "-type", "TrueColor"]
    return [
        (run_convert, (["-size", "320x240", "gradient:#1030ff-#ff3070", "-swirl", "90"] + rgb + ["PNG24:" + p("espiral.png")],)),
        (run_convert, (["-size", "320x240", "xc:#101820", "-fill", "#ffb020", "-draw", "circle 160,120 160,30",
                        "-fill", "#101820", "-draw", "circle 160,120 160,70",
                        "-fill", "#30d0ff", "-draw", "circle 160,120 160,100"] + rgb + ["-quality", "90", p("alvo.jpg")],)),
        (run_convert, (["-size", "40x30", "pattern:checkerboard", "-scale", "320x240!",
                        "+level-colors", "#202060,#60ff90"] + rgb + ["BMP3:" + p("xadrez.bmp")],)),
        (run_convert, (["-size", "320x240", "xc:#300818", "-fill", "#ff4040", "-draw", "polygon 160,20 300,220 20,220",
                        "-fill", "#ffe060", "-draw", "polygon 160,80 240,200 80,200"] + ["-colors", "32", p("triangulos.gif")],)),
        (run_convert, (["-size", "320x240", "gradient:#00ffd0-#200040", "-rotate", "90", "-resize", "320x240!",
                        "-fill", "white", "-draw", "rectangle 40,100 280,140"] + rgb + ["PNG24:" + p("faixa.png")],)),
    ]


def tone(path, wave, freq, seconds, encoder):
    # 0.1 s per buffer.
    src = ("audiotestsrc num-buffers=%d samplesperbuffer=4410 wave=%s freq=%d volume=0.4 "
           "! audio/x-raw,rate=44100,channels=2 ! audioconvert ! " % (seconds * 10, wave, freq))
    run_gst(src + encoder + " ! filesink location=" + shlex.quote(path))


WAV = "wavenc"
OGG = "vorbisenc quality=0.3 ! oggmux"

# Sound folders: name -> list of (file, wave, frequency, seconds, encoder).
SOUND_FOLDERS = {
    "tons": [
        ("la_grave.wav", "sine", 220, 4, WAV),
        ("mi_medio.wav", "triangle", 330, 3, WAV),
        ("la_agudo.ogg", "sine", 440, 4, OGG),
        ("quadrada.ogg", "square", 165, 3, OGG),
    ],
    "ruidos": [
        ("tiques.wav", "ticks", 1000, 5, WAV),
        ("rosa.ogg", "pink-noise", 440, 3, OGG),
        ("serra.ogg", "saw", 110, 4, OGG),
    ],
}


def audio_jobs(dest):
    jobs = []
    root = os.path.join(dest, "_audio")
    os.makedirs(root, exist_ok=True)
    for folder, sounds in SOUND_FOLDERS.items():
        out = os.path.join(root, folder)
        fresh_dir(out)
        for name, wave, freq, seconds, encoder in sounds:
            jobs.append((tone, (os.path.join(out, name), wave, freq, seconds, encoder)))
    return jobs


KINDS = {"videos": video_jobs, "null": null_jobs, "images": image_jobs, "audio": audio_jobs}


def main(argv):
    if len(argv) != 3 or (argv[1] not in KINDS and argv[1] != "all"):
        sys.stderr.write("usage: make_media.py {%s|all} DEST\n" % "|".join(KINDS))
        return 2
    kind, dest = argv[1], argv[2]
    for tool in ("gst-launch-1.0", "convert"):
        if shutil.which(tool) is None:
            sys.stderr.write("make_media: %s not found (run tools/install_deps.sh)\n" % tool)
            return 1
    kinds = list(KINDS) if kind == "all" else [kind]
    jobs = []
    for k in kinds:
        jobs += KINDS[k](dest)
    try:
        run_all(jobs)
    except (RuntimeError, subprocess.TimeoutExpired) as err:
        sys.stderr.write("make_media: %s\n" % err)
        return 1
    print("media: %s: %d files in %s" % (kind, len(jobs), dest))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
