#pragma once
// What the decorations read of an album job, taken once when the job starts. The sheet size is
// the job's; a writer sets each face's own before it decorates that face.
#include "zaduv/decorations/sheet_decorations.h"
#include "zaduv/model/album_job_settings.h"

decoration_settings decoration_settings_for(const album_job_settings& in);
