# Writes the files PARTS (a list), one after another, to OUTPUT.
file(WRITE ${OUTPUT} "")
foreach(part IN LISTS PARTS)
  file(READ ${part} text)
  file(APPEND ${OUTPUT} "${text}\n")
endforeach()
