#pragma once

#include "TopicsResponse.h"

// A member's own topics ("vazavar/topics.php" with "uid") come in the topic list's page form,
// all four keys required; only the topics are read.
using UserTopicsResponse = TopicsResponse;
