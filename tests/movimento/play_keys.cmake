# zun play with held keys: a jump from the floor shows in the frame lines, and an unknown
# key name is refused with the script's line.
file(WRITE ${WORK}/pulo.txt "gravity on\ncollision on\nframes 60 0.0166\nkeys A\nframes 5 0.0166\nmoves on\nkeys Up\nframes 1 0.0166\n")
execute_process(COMMAND ${ZUN} play ${MAPA} --script ${WORK}/pulo.txt
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zun play failed (${rc}): ${err}")
endif()
if(NOT out MATCHES "frame 65 [-0-9.e]+ [-0-9.e]+ [-0-9.e]+ epPulando")
  message(FATAL_ERROR "no jump in frame 65:\n${out}")
endif()
if(NOT out MATCHES "\nmove ")
  message(FATAL_ERROR "moves on printed no move:\n${out}")
endif()
file(WRITE ${WORK}/ruim.txt "frames 1 0.01\nkeys Up Bogus\n")
execute_process(COMMAND ${ZUN} play ${MAPA} --script ${WORK}/ruim.txt
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "ruim.txt:2: tecla desconhecida: Bogus")
  message(FATAL_ERROR "unknown key not refused (${rc}): ${err}")
endif()
