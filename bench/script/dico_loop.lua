-- Counts the dictionary words made of the letters AEINRST (each used once).
local letters = {}
for c in ("AEINRST"):gmatch(".") do letters[c] = (letters[c] or 0) + 1 end
local n = 0
for line in io.lines(arg[1]) do
  local word = line:gsub("\r$", "")
  local left = {}
  for c, k in pairs(letters) do left[c] = k end
  local fits = true
  for c in word:gmatch(".") do
    local k = left[c]
    if not k or k == 0 then fits = false break end
    left[c] = k - 1
  end
  if fits then n = n + 1 end
end
print(n)
