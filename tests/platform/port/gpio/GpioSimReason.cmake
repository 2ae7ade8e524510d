# Read by ctest each time it lists the tests. The GpioSimTest cases skip where they cannot make
# a simulated GPIO chip, and ctest shows a skip without its reason, so this says what is missing.
set(missing)
if(NOT IS_DIRECTORY /sys/kernel/config/gpio-sim)
  list(APPEND missing "the gpio-sim kernel module (sudo modprobe gpio-sim, which makes /sys/kernel/config/gpio-sim)")
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE user_id OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT user_id STREQUAL "0")
  list(APPEND missing "root")
endif()
if(missing)
  list(JOIN missing " and " needs)
  message(NOTICE "The GpioSimTest cases will skip: they drive simulated GPIO lines and need ${needs}")
endif()
