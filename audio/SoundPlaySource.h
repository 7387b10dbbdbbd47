// The player's sources over CSoundSource: the real PlaySourceFactory.
#pragma once

#include "PlaySource.h"

std::shared_ptr<IPlaySource> OpenSoundSource(const CString& path);
