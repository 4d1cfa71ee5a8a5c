# Builds a text of 400 000 characters from 200 000 pieces.
t = ""
i = 0
while i < 200000:
    t += "ab"
    i += 1
print(len(t))
