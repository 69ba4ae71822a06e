# The notepad's rules that need no window of their own: the recent-file list and its
# menu items, the toolbar images' mouse rule and image button, the font menu.
add_library(notepadrules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FontMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/FontMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/ImageButton.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageButton.h
  ${CMAKE_CURRENT_LIST_DIR}/RecentFiles.cpp ${CMAKE_CURRENT_LIST_DIR}/RecentFiles.h
  ${CMAKE_CURRENT_LIST_DIR}/ToolbarRules.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolbarRules.h
)
target_include_directories(notepadrules PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(notepadrules PUBLIC platform)
