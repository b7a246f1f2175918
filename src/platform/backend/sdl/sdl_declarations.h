#pragma once
// SDL's types as the backend's headers name them, declared without SDL's headers so that the
// programs using the backend build without SDL on their include path.
#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_ControllerAxisEvent;
struct SDL_KeyboardEvent;
union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;
typedef struct _TTF_Font TTF_Font;
