#pragma once
// The interface widgets: the public face of platform/ui.
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
