# Runs a script twice, headless, with its music recorded, each run in a folder of its own,
# and compares every file the two runs wrote byte for byte: a scripted run is deterministic.
#   cmake -DVIEWER=... -DSCRIPT=... -DPACK=... -DOUT=... -P run_twice.cmake
foreach(run 1 2)
  file(REMOVE_RECURSE ${OUT}/${run})
  file(MAKE_DIRECTORY ${OUT}/${run})
  execute_process(
    COMMAND ${VIEWER} --headless --script ${SCRIPT} --wav music.wav ${PACK}
    WORKING_DIRECTORY ${OUT}/${run}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} of ${SCRIPT} ended with status ${status}")
  endif()
endforeach()

file(GLOB written RELATIVE ${OUT}/1 ${OUT}/1/*)
list(LENGTH written count)
if(count LESS 2)
  message(FATAL_ERROR "the runs wrote ${count} files, expected screenshots and music.wav")
endif()
# A WAV header alone is 44 bytes: the run must have recorded sound.
file(SIZE ${OUT}/1/music.wav wavBytes)
if(wavBytes LESS 100000)
  message(FATAL_ERROR "music.wav holds only ${wavBytes} bytes")
endif()
foreach(name ${written})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/1/${name} ${OUT}/2/${name}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${name} differs between two runs of ${SCRIPT}")
  endif()
endforeach()
message(STATUS "${count} files, the same after two runs: ${written}")
