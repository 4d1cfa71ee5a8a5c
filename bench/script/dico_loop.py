# Counts the dictionary words made of the letters AEINRST (each used once).
import sys
from collections import Counter

letters = Counter("AEINRST")
n = 0
with open(sys.argv[1], encoding="cp1252") as words:
    for line in words:
        word = line.rstrip("\r\n")
        if not Counter(word) - letters:
            n += 1
print(n)
