# The screenshots of the metainfo, made by the harness on a new diary home:
# cmake -DHARNESS=marubyeol-headless -DOUT=DIR -P screenshots.cmake
set(home ${OUT}/home)
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${OUT} ${home})
# first use (password twice, name, no sound card), the menu, a page of today's
# diary, and the calendar with that page stored
string(CONCAT keys
  "{Enter}1234{Enter}1234{Enter}rlaWkd{Enter}n{Enter}{Enter}1234{Enter}{Enter}"
  "{Right}{shot menu}{Enter}qhaskf{Enter}"
  "dkssudgktpdy. dhsmfdms qkekdp rkTek.{Enter}"
  "vkeh rkxdms skfdls tnwjqrpdy.{Enter}{shot editor}{Esc}"
  "{Down}{Down}{Down}{Down}{Enter}{Up}{Up}{Up}{Enter}{shot calendar}{Esc}{Left}{Up}{Enter}")
file(WRITE ${OUT}/keys.txt "${keys}")
execute_process(COMMAND ${HARNESS} --home ${home} --date 2027-01-02 --keys ${OUT}/keys.txt --shots ${OUT}
                RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${home})
file(REMOVE ${OUT}/keys.txt ${OUT}/final.png)
foreach(shot menu editor calendar)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "the harness made no ${shot}.png (exit ${rc})")
  endif()
endforeach()
