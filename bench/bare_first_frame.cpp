// The least a window can cost: SDL2 alone opens a window and a renderer, clears it and presents
// it once, then says how long after the process started that frame was shown. The game's own
// figure ("WINDOW: first frame ...") is measured the same way; scripts/bench runs both.
// SDL_RENDER_DRIVER picks the renderer (opengl, software), as it does for the game.
#include <SDL.h>

#include <cstdio>

#include "platform/core/process_clock.h"

int main(int, char**) {
  elf::process_clock::markMain();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_first_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bare_first_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 20, 24, 32, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const double sinceMain = elf::process_clock::secondsSinceMain();
  const auto sinceStart = elf::process_clock::secondsSinceStart();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  std::printf("bare_first_frame: first frame shown %.1f ms after start, %.1f ms after main began ('%s' renderer)\n",
              sinceStart ? *sinceStart * 1000 : -1.0, sinceMain * 1000, info.name ? info.name : "?");
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
