// The gallery lives in the pelto program, which is no library; its one source is compiled in here.
#include "../../../app/Gallery.cpp"  // NOLINT(bugprone-suspicious-include)
