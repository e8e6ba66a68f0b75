#include <SDL.h>
#include <emscripten.h>
#include <windows.h>
