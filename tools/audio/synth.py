"""Small numpy building blocks shared by the sound and music generators."""
import wave

import numpy as np

RATE = 44100


def Seconds(n):
    return int(round(n * RATE))


def Time(duration):
    return np.arange(Seconds(duration)) / RATE


def Sweep(start_hz, end_hz, duration, curve=8.0):
    """A sine whose pitch falls (or rises) exponentially from start to end."""
    t = Time(duration)
    freq = end_hz + (start_hz - end_hz) * np.exp(-curve * t / duration)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    return np.sin(phase)


def Decay(duration, time_constant, attack=0.002):
    t = Time(duration)
    env = np.exp(-t / time_constant)
    ramp = np.minimum(t / attack, 1.0) if attack > 0 else 1.0
    return env * ramp


def Band(signal, low_hz, high_hz):
    """Keeps only the band [low, high] of a signal, with soft edges (FFT mask)."""
    n = len(signal)
    spectrum = np.fft.rfft(signal)
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    mask = np.ones_like(freqs)
    if low_hz > 0:
        mask *= 1 / (1 + (low_hz / np.maximum(freqs, 1e-3)) ** 4)
    if high_hz < RATE / 2:
        mask *= 1 / (1 + (freqs / high_hz) ** 4)
    return np.fft.irfft(spectrum * mask, n)


def Noise(rng, duration):
    return rng.uniform(-1, 1, Seconds(duration))


def Pad(signal, length):
    out = np.zeros(length)
    out[: min(length, len(signal))] = signal[:length]
    return out


def Mix(*parts):
    length = max(len(p) for p in parts)
    return sum(Pad(p, length) for p in parts)


def Normalise(signal, peak_db=-1.0):
    peak = np.max(np.abs(signal))
    return signal if peak == 0 else signal * (10 ** (peak_db / 20) / peak)


def FadeOut(signal, duration):
    n = min(len(signal), Seconds(duration))
    out = signal.copy()
    out[len(out) - n:] *= np.linspace(1, 0, n)
    return out


def WriteWav(path, signal):
    """16-bit PCM at 44100 Hz; a 2-D (n, 2) array is written as stereo."""
    data = np.clip(np.round(signal * 32767), -32768, 32767).astype("<i2")
    channels = 1 if data.ndim == 1 else data.shape[1]
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())
