# One static library per subsystem folder under src/, in layer order. A subsystem links the platform
# layer and every lower-numbered subsystem that exists; nothing links upwards (higher layers register
# hooks at start-up instead).
set(QV_SUBSYSTEMS
  runtime app shapes diagram dictionary classmodel dicttools entrydialogs codegen
  structured objecttask requirements reports scripting statemodel screen help)

set(QV_WARNINGS -Wall -Wextra)

function(qv_own_code_warnings target)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
endfunction()

# Sources of a folder, searched recursively so that a subsystem can grow sub-folders by concern.
function(qv_collect_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()
