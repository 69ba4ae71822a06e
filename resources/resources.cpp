// The `resources` library holds no code of its own: its pictures come in the object library
// that qt_add_resources() attaches to it (see CMakeLists.txt). CMake still wants a static
// library to have a source file, and this is it.
