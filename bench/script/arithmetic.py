# Sums i % 7 for i below three million.
s = 0
i = 0
while i < 3000000:
    s = s + i % 7
    i += 1
print(s)
