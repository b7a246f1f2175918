#pragma once
// The public face of the device services: the data folder, file storage, preferences, the JSON
// record serializer, analytics and device facts.
#include "platform/services/analytics.h"
#include "platform/services/data_folder.h"
#include "platform/services/device.h"
#include "platform/services/json_record.h"
#include "platform/services/preferences.h"
#include "platform/services/storage.h"
