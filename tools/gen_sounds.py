#!/usr/bin/env python3
"""Synthesise every sound effect and both music loops of Tidy Rooms.

Standard library, and oggenc (Debian's vorbis-tools) for the Ogg files. Short
effects are 16-bit PCM mono WAV, 22050 Hz; the two music loops (streamed by
the game) and the two long fanfares are Ogg Vorbis of the same. Written to assets/sounds/ next to this tools/
folder (or to the folder given as the first argument). The noise source is
seeded and the Ogg stream's serial number fixed, so every run writes the same
bytes.

    python3 tools/gen_sounds.py [out_dir]
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

SR = 22050
TWO_PI = 2.0 * math.pi

EFFECT_PEAK_DB = -6.0   # loud enough for small speakers, never harsh
MUSIC_RMS_DB = -14.0    # sits under the effects
MUSIC_PEAK_DB = -3.0    # never let a loud beat get near clipping
MUSIC_KNEE_DB = -7.0

rng = random.Random(20261223)


# ---------------------------------------------------------------- helpers

def secs(t):
    return int(math.floor(t * SR + 0.5))


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def db_to_lin(db):
    return 10.0 ** (db / 20.0)


def lin_to_db(x):
    return 20.0 * math.log10(x) if x > 0 else float("-inf")


def silence(t):
    return [0.0] * secs(t)


def mix(buf, sig, start, gain=1.0, wrap=False):
    """Add sig into buf at sample start; wrap=True folds tails over the
    loop end so a loop joins without a seam."""
    n = len(buf)
    for i, v in enumerate(sig):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def raised_cos(x):
    """0 -> 1 with zero slope at both ends, for click-free edges."""
    if x <= 0.0:
        return 0.0
    if x >= 1.0:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * x)


def fade_edges(sig, t_in=0.002, t_out=0.01):
    """Force a signal to start and end at silence."""
    n = len(sig)
    a = max(1, secs(t_in))
    r = max(1, secs(t_out))
    for i in range(min(a, n)):
        sig[i] *= raised_cos(i / a)
    for i in range(min(r, n)):
        sig[n - 1 - i] *= raised_cos(i / r)
    return sig


def peak(sig):
    return max(abs(v) for v in sig) if sig else 0.0


def rms(sig):
    return math.sqrt(sum(v * v for v in sig) / len(sig)) if sig else 0.0


def scale(sig, g):
    return [v * g for v in sig]


def normalise_peak(sig, db):
    p = peak(sig)
    return scale(sig, db_to_lin(db) / p) if p > 0 else sig


def soft_limit(sig, knee, ceiling):
    """Leave everything below knee alone and round the rare louder peaks
    (beats where bass, kick and melody meet) smoothly under ceiling."""
    span = ceiling - knee
    out = []
    for v in sig:
        a = abs(v)
        if a > knee:
            a = knee + span * math.tanh((a - knee) / span)
            v = a if v > 0 else -a
        out.append(v)
    return out


def remove_dc(sig):
    m = sum(sig) / len(sig)
    return [v - m for v in sig]


# ---------------------------------------------------------------- filters

def lowpass(sig, fc):
    a = 1.0 - math.exp(-TWO_PI * fc / SR)
    y = 0.0
    out = []
    for x in sig:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(sig, fc):
    lp = lowpass(sig, fc)
    return [x - l for x, l in zip(sig, lp)]


def bandpass(sig, fc, q, state=None):
    """RBJ band-pass (0 dB peak). state lets a caller warm the filter up."""
    w0 = TWO_PI * fc / SR
    alpha = math.sin(w0) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0 = 1.0 + alpha
    a1 = -2.0 * math.cos(w0)
    a2 = 1.0 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in sig:
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def noise(t):
    return [rng.uniform(-1.0, 1.0) for _ in range(secs(t))]


# ---------------------------------------------------------------- voices

def tone(freq, dur, partials=((1.0, 1.0),), attack=0.005, tau=None,
         release=0.05, freq_end=None, vib_rate=0.0, vib_depth=0.0,
         vib_delay=0.0, bright_decay=0.0):
    """Additive tone. partials: (ratio, amplitude). tau: exponential decay
    time in seconds (None holds). freq_end: exponential glide over dur.
    bright_decay > 0 makes upper partials die away faster, as struck and
    plucked things do. Length is dur + release; ends at exact silence."""
    n_on = secs(dur)
    n_rel = max(1, secs(release))
    n = n_on + n_rel
    n_att = max(1, secs(attack))
    parts = []
    for ratio, amp in partials:
        ptau = None
        if tau is not None:
            ptau = tau / (1.0 + bright_decay * (ratio - 1.0))
        parts.append((ratio, amp, ptau))
    norm = 1.0 / sum(abs(a) for _, a in partials)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = freq
        if freq_end is not None:
            x = min(1.0, i / max(1, n_on))
            f = freq * (freq_end / freq) ** x
        if vib_depth > 0.0 and t > vib_delay:
            ramp = min(1.0, (t - vib_delay) / 0.15)
            f *= 2.0 ** (ramp * vib_depth * math.sin(TWO_PI * vib_rate * t) / 12.0)
        phase += TWO_PI * f / SR
        s = 0.0
        for ratio, amp, ptau in parts:
            if ratio * f >= SR * 0.45:
                continue  # keep clear of aliasing
            a = amp if ptau is None else amp * math.exp(-t / ptau)
            s += a * math.sin(ratio * phase)
        env = raised_cos(i / n_att)
        if i >= n_on:
            env *= 1.0 - raised_cos((i - n_on) / n_rel)
        out[i] = s * env * norm
    return out


def struck(freq, dur, partials, tau, attack=0.004, release=0.04,
           bright_decay=1.0):
    return tone(freq, dur, partials, attack=attack, tau=tau,
                release=release, bright_decay=bright_decay)


def noise_hit(dur, fc, q, attack, tau, lp=None):
    """A burst of band-passed noise with a soft envelope."""
    pad = 0.02  # let the filter settle before the burst starts
    raw = bandpass(noise(dur + pad), fc, q)[secs(pad):]
    if lp:
        raw = lowpass(raw, lp)
    n_att = max(1, secs(attack))
    out = []
    for i, v in enumerate(raw):
        t = i / SR
        out.append(v * raised_cos(i / n_att) * math.exp(-t / tau))
    return fade_edges(out, 0.0005, 0.005)


def soft_kick(dur=0.22):
    n = secs(dur)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = 55.0 + 70.0 * math.exp(-t / 0.03)
        phase += TWO_PI * f / SR
        env = raised_cos(i / secs(0.004)) * math.exp(-t / 0.07)
        out.append(math.sin(phase) * env)
    return fade_edges(out, 0.0005, 0.02)


def shaker(dur=0.07, level=1.0):
    return scale(noise_hit(dur, 6500.0, 0.9, 0.006, 0.018), level)


def wood(freq=900.0, dur=0.1):
    """Small wooden block: two damped modes plus a breath of noise."""
    body = tone(freq, dur, ((1.0, 1.0), (2.37, 0.45), (4.1, 0.12)),
                attack=0.0015, tau=0.022, release=0.01, bright_decay=1.2)
    click = noise_hit(dur + 0.01, freq * 2.2, 1.5, 0.0008, 0.006)
    n = min(len(body), len(click))
    return [body[i] + 0.35 * click[i] for i in range(n)]


# Timbres
EPIANO = ((1.0, 1.0), (2.0, 0.32), (3.0, 0.1), (4.0, 0.05))
MUSICBOX = ((1.0, 1.0), (2.0, 0.18), (3.0, 0.22), (5.04, 0.05))
BELL = ((1.0, 1.0), (2.0, 0.4), (2.76, 0.25), (5.4, 0.08))
MALLET = ((1.0, 1.0), (4.0, 0.18), (9.9, 0.04))
WARM = ((1.0, 1.0), (2.0, 0.25), (3.0, 0.12), (4.0, 0.05))
BASS = ((1.0, 1.0), (2.0, 0.45), (3.0, 0.18), (4.0, 0.06))
PAD = ((1.0, 1.0), (2.0, 0.2), (3.0, 0.08))
BRASS = ((1.0, 1.0), (2.0, 0.55), (3.0, 0.35), (4.0, 0.2), (5.0, 0.1),
         (6.0, 0.05))


# ---------------------------------------------------------------- effects

def button_click():
    # A round little pop: a quick downward sine sweep.
    sig = tone(720.0, 0.06, ((1.0, 1.0), (2.0, 0.12)), attack=0.002,
               tau=0.022, release=0.02, freq_end=420.0)
    return sig[:secs(0.08)]


def tool_click():
    # Wooden tick, then a tiny upward lift for the "picked up" feel.
    out = silence(0.1)
    mix(out, wood(1050.0, 0.06), 0)
    lift = tone(880.0, 0.04, ((1.0, 1.0), (2.0, 0.15)), attack=0.006,
                tau=0.02, release=0.015, freq_end=1320.0)
    mix(out, lift, secs(0.025), 0.35)
    return out


def task_completed():
    # Rising major arpeggio on a soft bell.
    out = silence(0.5)
    notes = [(0.0, 84), (0.08, 88), (0.16, 91)]  # C6 E6 G6
    for start, m in notes:
        ring = 0.5 - start - 0.03
        sig = struck(midi_hz(m), ring, BELL, tau=0.22, attack=0.003,
                     release=0.03, bright_decay=0.9)
        mix(out, sig, secs(start), 1.0 if m != 91 else 1.15)
    return out


def error():
    # Soft "uh-oh": two low warm notes falling a third, each sagging a touch.
    out = silence(0.35)
    a = tone(midi_hz(57), 0.1, WARM, attack=0.012, tau=0.12, release=0.04,
             freq_end=midi_hz(56.6))
    b = tone(midi_hz(53), 0.15, WARM, attack=0.012, tau=0.12, release=0.05,
             freq_end=midi_hz(52.4))
    mix(out, a, 0)
    mix(out, b, secs(0.15))
    return lowpass(out, 1800.0)


def time_countdown():
    # Clock tick: high, short, dry.
    out = silence(0.15)
    mix(out, wood(1900.0, 0.05), 0)
    mix(out, wood(1250.0, 0.04), secs(0.004), 0.4)
    return out


def level_cleared():
    # Short fanfare: quick rising pickup, then a held bright major chord
    # with glitter on top.
    out = silence(1.5)
    pickup = [(0.0, 67), (0.11, 72), (0.22, 76)]  # G4 C5 E5
    for start, m in pickup:
        sig = tone(midi_hz(m), 0.09, BRASS, attack=0.012, tau=0.25,
                   release=0.04, bright_decay=0.4)
        mix(out, sig, secs(start), 0.8)
    chord_at = 0.36
    held = 1.5 - chord_at - 0.35
    for m, g in ((79, 0.55), (84, 0.85), (76, 0.45), (72, 0.4)):
        sig = tone(midi_hz(m), held, BRASS, attack=0.02, tau=0.9,
                   release=0.3, bright_decay=0.5, vib_rate=5.0,
                   vib_depth=0.08, vib_delay=0.2)
        mix(out, sig, secs(chord_at), g)
    for k, m in enumerate((96, 100, 103, 108, 103)):
        sig = struck(midi_hz(m), 0.25, BELL, tau=0.12, attack=0.002)
        mix(out, sig, secs(chord_at + 0.05 + 0.09 * k), 0.18)
    return lowpass(out, 6000.0)


def level_failed():
    # Gentle falling "aww": a soft voice-like tone that steps down and then
    # sighs into a low note. Partials shaped like an "aw" vowel.
    out = silence(1.2)
    vowel = ((1.0, 0.7), (2.0, 1.0), (3.0, 0.6), (4.0, 0.25), (5.0, 0.1))
    a = tone(midi_hz(67), 0.22, vowel, attack=0.03, release=0.06,
             freq_end=midi_hz(66.8))
    b = tone(midi_hz(64), 0.22, vowel, attack=0.03, release=0.06,
             freq_end=midi_hz(63.8))
    c = tone(midi_hz(62), 0.45, vowel, attack=0.04, tau=0.6, release=0.2,
             freq_end=midi_hz(59.5), vib_rate=4.5, vib_depth=0.15,
             vib_delay=0.1)
    mix(out, a, 0)
    mix(out, b, secs(0.27))
    mix(out, c, secs(0.54))
    return lowpass(out, 2500.0)


def popup():
    # Bubble: a rising blip over a short soft whoosh.
    out = silence(0.2)
    blip = tone(330.0, 0.1, ((1.0, 1.0), (2.0, 0.1)), attack=0.01,
                tau=0.07, release=0.04, freq_end=900.0)
    mix(out, blip, secs(0.01))
    n = secs(0.19)
    raw = bandpass(noise(0.22), 1800.0, 0.8)[secs(0.02):]
    whoosh = [raw[i] * math.sin(math.pi * i / n) ** 2 for i in range(n)]
    mix(out, whoosh, 0, 0.35)
    return out


def scrub():
    # Brushing: band-passed noise with two strokes per loop. The noise tail
    # is cross-faded into the head so the loop has no seam, and the stroke
    # envelope is periodic over the loop.
    length = secs(0.8)
    xf = secs(0.08)
    warm = secs(0.05)
    raw = noise((length + xf + warm) / SR)
    body = bandpass(raw, 2600.0, 0.9)
    body = [a + 0.5 * b for a, b in
            zip(body, bandpass(raw, 5200.0, 1.2))][warm:]
    loop = body[:length]
    for i in range(xf):
        w = raised_cos(i / xf)
        loop[i] = loop[i] * w + body[length + i] * (1.0 - w)
    out = []
    for i, v in enumerate(loop):
        stroke = math.sin(math.pi * 2.0 * i / length) ** 2
        out.append(v * (0.25 + 0.75 * stroke))
    return out


def sparkle():
    # Glitter: a spray of tiny high bell pings, thinning out.
    out = silence(0.4)
    pent = [84, 86, 88, 91, 93, 96, 98, 100, 103]
    t = 0.0
    k = 0
    while t < 0.28:
        m = pent[rng.randrange(len(pent))]
        sig = struck(midi_hz(m), 0.09, BELL, tau=0.04, attack=0.0015,
                     release=0.02)
        mix(out, sig, secs(t), 1.0 - 0.6 * (t / 0.28))
        t += rng.uniform(0.018, 0.04)
        k += 1
    return lowpass(out, 7500.0)


def coin():
    # Two bright notes, a fourth up, the second ringing out.
    out = silence(0.3)
    a = struck(midi_hz(83), 0.06, MUSICBOX, tau=0.1, attack=0.002,
               release=0.015)
    b = struck(midi_hz(88), 0.2, MUSICBOX, tau=0.1, attack=0.002,
               release=0.04)
    mix(out, a, 0, 0.8)
    mix(out, b, secs(0.065))
    return out


# ---------------------------------------------------------------- music

CHORDS = {
    "C": (48, (60, 64, 67)), "Am": (45, (57, 60, 64)),
    "F": (41, (57, 60, 65)), "G": (43, (55, 59, 62)),
    "Dm": (50, (57, 62, 65)), "Em": (52, (55, 59, 64)),
    "Bb": (46, (58, 62, 65)), "Gm": (43, (55, 58, 62)),
}


def render_song(bpm, bars, melody, chords, lead, style):
    """melody: (bar, beat, midi, beats). chords: per bar a list of
    (beat, name, beats). All positions wrap so the loop is seamless."""
    beat = secs(60.0 / bpm)
    bar = beat * 4
    total = bar * bars
    buf = [0.0] * total
    beat_s = beat / SR

    for b, at, m, length in melody:
        start = b * bar + int(round(at * beat))
        if lead == "epiano":
            sig = tone(midi_hz(m), length * beat_s * 0.92, EPIANO,
                       attack=0.006, tau=0.75, release=0.12,
                       bright_decay=0.8)
            mix(buf, sig, start, 0.5, wrap=True)
            # quiet mallet an octave up for sparkle
            sig = struck(midi_hz(m + 12), 0.12, MALLET, tau=0.1)
            mix(buf, sig, start, 0.07, wrap=True)
        else:
            sig = struck(midi_hz(m), max(0.25, length * beat_s), MUSICBOX,
                         tau=0.38, attack=0.003, release=0.1,
                         bright_decay=1.2)
            mix(buf, sig, start, 0.55, wrap=True)

    for b, parts in enumerate(chords):
        for at, name, length in parts:
            root, triad = CHORDS[name]
            start = b * bar + int(round(at * beat))
            dur_s = length * beat_s
            if style == "calm":
                # sustained pad, root on 1 and fifth on 3 in the bass
                for m in triad:
                    sig = tone(midi_hz(m), dur_s - 0.1, PAD, attack=0.12,
                               release=0.18, vib_rate=4.0 + 0.3 * (m % 3),
                               vib_depth=0.05)
                    mix(buf, sig, start, 0.07, wrap=True)
                for k in range(int(length // 2)):
                    m = root if k % 2 == 0 else root + 7
                    sig = struck(midi_hz(m), 2 * beat_s * 0.8, BASS,
                                 tau=0.5, attack=0.01, release=0.12,
                                 bright_decay=0.6)
                    mix(buf, sig, start + k * 2 * beat, 0.42, wrap=True)
            else:
                # oom-pah: bass on the beat, short chord on the off-beat
                for k in range(int(length)):
                    m = root if k % 2 == 0 else root + 7
                    sig = struck(midi_hz(m), beat_s * 0.5, BASS, tau=0.25,
                                 attack=0.008, release=0.08)
                    mix(buf, sig, start + k * beat, 0.4, wrap=True)
                    for cm in triad:
                        sig = struck(midi_hz(cm), beat_s * 0.3, PAD,
                                     tau=0.15, attack=0.01, release=0.06)
                        mix(buf, sig, start + k * beat + beat // 2, 0.08,
                            wrap=True)

    # Light percussion.
    kick = soft_kick()
    for b in range(bars):
        for k in range(8):
            pos = b * bar + k * (beat // 2)
            if style == "calm":
                if k in (0, 4):
                    mix(buf, kick, pos, 0.2, wrap=True)
                level = 0.05 if k % 2 else 0.025
                mix(buf, shaker(), pos, level, wrap=True)
            else:
                if k % 2 == 1:
                    mix(buf, shaker(), pos, 0.045, wrap=True)
                if k in (2, 6):
                    mix(buf, wood(1400.0, 0.08), pos, 0.08, wrap=True)
                if k == 0:
                    mix(buf, kick, pos, 0.16, wrap=True)

    buf = remove_dc(buf)
    return soft_limit(scale(buf, db_to_lin(MUSIC_RMS_DB) / rms(buf)),
                      db_to_lin(MUSIC_KNEE_DB), db_to_lin(MUSIC_PEAK_DB))


def gameplay_music():
    # C major, 100 bpm, 12 bars = 28.8 s.
    q, e, h, dq = 1.0, 0.5, 2.0, 1.5
    mel = []

    def bar(b, notes):
        at = 0.0
        for m, length in notes:
            if m is not None:
                mel.append((b, at, m, length))
            at += length

    bar(0, [(76, q), (79, q), (76, e), (74, e), (72, q)])
    bar(1, [(76, q), (81, q), (79, q), (76, q)])
    bar(2, [(77, q), (81, q), (79, e), (77, e), (76, q)])
    bar(3, [(74, q), (79, q), (74, h)])
    bar(4, [(76, q), (79, q), (84, q), (79, q)])
    bar(5, [(81, e), (79, e), (76, q), (72, q), (76, q)])
    bar(6, [(77, q), (76, q), (74, q), (77, q)])
    bar(7, [(76, e), (74, e), (71, q), (74, h)])
    bar(8, [(81, dq), (79, e), (77, q), (81, q)])
    bar(9, [(79, q), (77, q), (76, q), (74, q)])
    bar(10, [(76, q), (79, q), (81, q), (84, q)])
    bar(11, [(81, e), (79, e), (77, q), (74, q), (None, e), (67, e)])
    chords = [[(0, c, 4)] for c in
              ("C", "Am", "F", "G", "C", "Am", "Dm", "G", "F", "G")]
    chords.append([(0, "Em", 2), (2, "Am", 2)])
    chords.append([(0, "F", 2), (2, "G", 2)])
    return render_song(100, 12, mel, chords, "epiano", "calm")


def menu_music():
    # F major, 105 bpm (a beat is exactly 12600 samples), 8 bars = 18.3 s.
    q, e, h = 1.0, 0.5, 2.0
    mel = []

    def bar(b, notes):
        at = 0.0
        for m, length in notes:
            if m is not None:
                mel.append((b, at, m, length))
            at += length

    bar(0, [(72, e), (77, e), (81, e), (77, e), (84, q), (81, q)])
    bar(1, [(86, q), (81, q), (77, q), (74, q)])
    bar(2, [(82, e), (81, e), (79, e), (77, e), (74, q), (77, q)])
    bar(3, [(76, q), (79, q), (84, h)])
    bar(4, [(81, e), (84, e), (81, e), (77, e), (81, q), (84, q)])
    bar(5, [(86, q), (84, e), (81, e), (77, q), (81, q)])
    bar(6, [(86, q), (82, q), (84, q), (79, q)])
    bar(7, [(81, q), (77, q), (76, q), (79, q)])
    chords = [[(0, c, 4)] for c in ("F", "Dm", "Bb", "C", "F", "Dm")]
    chords.append([(0, "Bb", 2), (2, "C", 2)])
    chords.append([(0, "F", 2), (2, "C", 2)])
    return render_song(105, 8, mel, chords, "musicbox", "bouncy")


# ---------------------------------------------------------------- output

EFFECTS = [
    ("button_click.wav", button_click),
    ("tool_click.wav", tool_click),
    ("task_completed.wav", task_completed),
    ("error.wav", error),
    ("time_countdown.wav", time_countdown),
    ("level_cleared.ogg", level_cleared),
    ("level_failed.ogg", level_failed),
    ("popup.wav", popup),
    ("scrub.wav", scrub),
    ("sparkle.wav", sparkle),
    ("coin.wav", coin),
]

MUSIC = [
    ("gameplay_music.ogg", gameplay_music),
    ("menu_music.ogg", menu_music),
]

# Loops must keep their first and last samples as they are.
LOOPS = {"scrub.wav", "gameplay_music.ogg", "menu_music.ogg"}

# Quality 0 is about 20 kbit/s for this mono 22050 Hz music, plenty for a
# tablet's speaker: the page downloads it all before the first room.
OGG_QUALITY = "0"


def write_wav(path, sig):
    ints = [max(-32767, min(32767, int(round(v * 32767.0)))) for v in sig]
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(struct.pack("<%dh" % len(ints), *ints))
    return ints


def write_ogg(path, sig):
    """Encodes through a temporary WAV; returns the samples as written."""
    oggenc = shutil.which("oggenc")
    if not oggenc:
        sys.exit("gen_sounds: the music needs oggenc: apt-get install vorbis-tools")
    with tempfile.TemporaryDirectory(prefix="tidy-sounds-") as tmp:
        wav = os.path.join(tmp, "music.wav")
        ints = write_wav(wav, sig)
        subprocess.run([oggenc, "-Q", "-q", OGG_QUALITY, "--serial", "20261224", "-o", path, wav], check=True)
    return ints


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)

    rows = []
    total_bytes = 0
    for name, make in EFFECTS + MUSIC:
        sig = make()
        if name not in LOOPS:
            sig = fade_edges(remove_dc(sig))
        if name in dict(EFFECTS):
            sig = normalise_peak(sig, EFFECT_PEAK_DB)
        path = os.path.join(out_dir, name)
        ints = write_ogg(path, sig) if name.endswith(".ogg") else write_wav(path, sig)
        total_bytes += os.path.getsize(path)
        pk = max(abs(v) for v in ints) / 32768.0
        r = math.sqrt(sum(v * v for v in ints) / len(ints)) / 32768.0
        rows.append((name, len(ints) / SR, lin_to_db(pk), lin_to_db(r)))

    print("%-20s %9s %10s %9s" % ("file", "seconds", "peak dBFS", "RMS dBFS"))
    for name, dur, pk, r in rows:
        print("%-20s %9.3f %10.1f %9.1f" % (name, dur, pk, r))
    print("total %.2f MB" % (total_bytes / 1e6))


if __name__ == "__main__":
    main()
