# The template checker's lists of function names (src/core/rules/FunctionRules.cpp): PHP's own, made
# by tools/make_php_functions.sh, and DedeCMS's helpers. Every file is listed: a new one must be
# added here.
function(vellumark_add_checker_lists target)
  # Found from this file, as in snippets.cmake.
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../resources/checker)
  qt_add_resources(${target} "vellumark_checker" PREFIX "/checker" BASE ${dir}
    FILES
      ${dir}/dedecms-functions.txt
      ${dir}/php-functions.txt
  )
endfunction()
