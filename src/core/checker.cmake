# The template checker's lists of names (src/core/rules/FunctionRules.cpp and NameRules.cpp):
# PHP's own functions, made by tools/make_php_functions.sh, DedeCMS's helpers and the cfg_
# variables of a stock install. Every file is listed: a new one must be added here.
function(vellumark_add_checker_lists target)
  # Found from this file, as in snippets.cmake.
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../resources/checker)
  qt_add_resources(${target} "vellumark_checker" PREFIX "/checker" BASE ${dir}
    FILES
      ${dir}/dedecms-functions.txt
      ${dir}/dedecms-globals.txt
      ${dir}/php-functions.txt
  )
endfunction()
