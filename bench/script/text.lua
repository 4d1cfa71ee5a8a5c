-- Builds a text of 400 000 characters from 200 000 pieces.
local pieces = {}
local i = 0
while i < 200000 do
  pieces[#pieces + 1] = "ab"
  i = i + 1
end
print(#table.concat(pieces))
