#!/usr/bin/env python3
"""Writes the Serbian Cyrillic translations from the Serbian Latin ones.

Usage: tools/translit_sr.py [assets/translations]
Reads sr-Latn-RS.json and writes sr-RS.json beside it, keys in the same order. Rerun it whenever
the Latin file changes. Placeholders ({name}), e-mail and web addresses, and the words that stay in
Latin script on a Serbian till (PIN, PDF, QR, IPS, RSD, ESIR, LPFR, VPFR, PAK, ...) are kept as
they are.
"""
import json
import pathlib
import re
import sys

# Words written in Latin script in Cyrillic Serbian too: abbreviations, formats, codes and brands.
KEEP_LATIN = {
    "PIN", "PAK", "PDF", "QR", "IPS", "RSD", "ESIR", "LPFR", "VPFR",
    "USB", "PNG", "DPI", "GTIN", "HTML", "XML", "XLSX", "xlsx", "CSV", "URL", "API", "ID", "GTIN", "PLU", "EAN", "OK",
    "RS232", "COM", "TCP", "IP", "SDC", "E-SDC", "V-SDC", "Wi-Fi", "Bluetooth", "POS", "SMS",
    "Android", "Windows", "Linux", "e-mail", "email", "E-mail", "Email", "SEF", "NBS", "HTTP", "HTTPS",
}

# Digraphs first, so that "lj", "nj" and "dž" become one letter each.
PAIRS = [
    ("DŽ", "Џ"), ("Dž", "Џ"), ("dž", "џ"), ("LJ", "Љ"), ("Lj", "Љ"), ("lj", "љ"),
    ("NJ", "Њ"), ("Nj", "Њ"), ("nj", "њ"),
]
LETTERS = dict(zip(
    "ABCČĆDĐEFGHIJKLMNOPRSŠTUVZŽabcčćdđefghijklmnoprsštuvzž",
    "АБЦЧЋДЂЕФГХИЈКЛМНОПРСШТУВЗЖабцчћдђефгхијклмнопрсштувзж"))

# Words where "nj", "lj" or "dž" are two letters (prefix + root) and must not become one.
SPLIT_DIGRAPH = re.compile(r"^(?i:(nad|pod|od))(?=ž)|^(?i:(in))(?=j)")

PROTECTED = re.compile(
    r"\{[A-Za-z0-9_]+\}"                      # placeholders
    r"|[\w.+-]+@[\w-]+(?:\.[\w-]+)+"          # e-mail addresses
    r"|(?:https?://|www\.)\S+"                # web addresses
    r"|\b[\w-]+\b")                           # words, checked against KEEP_LATIN


def word_to_cyrillic(word: str) -> str:
    # "PIN-a", "LPFR-a": a kept word with a case ending stays Latin as a whole.
    if word in KEEP_LATIN or any(part in KEEP_LATIN for part in word.split("-")[:1]):
        return word
    out = []
    i = 0
    split = SPLIT_DIGRAPH.match(word)
    split_at = split.end() if split else -1
    while i < len(word):
        if i != split_at - 1:
            pair = word[i:i + 2]
            hit = next((cyr for lat, cyr in PAIRS if lat == pair), None)
            if hit:
                out.append(hit)
                i += 2
                continue
        out.append(LETTERS.get(word[i], word[i]))
        i += 1
    return "".join(out)


def to_cyrillic(text: str) -> str:
    def replace(match: re.Match) -> str:
        token = match.group(0)
        if token.startswith("{") or "@" in token or token.startswith(("http", "www.")):
            return token
        return word_to_cyrillic(token)
    return PROTECTED.sub(replace, text)


def main() -> int:
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          pathlib.Path(__file__).resolve().parent.parent / "assets" / "translations")
    latin = json.loads((folder / "sr-Latn-RS.json").read_text(encoding="utf-8"))
    cyrillic = {key: to_cyrillic(text) for key, text in latin.items()}
    (folder / "sr-RS.json").write_text(
        json.dumps(cyrillic, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
