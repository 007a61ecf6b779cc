#pragma once

namespace tarvo::fuzz {

// The QApplication that targets with widgets need, drawing offscreen; made once per process.
void StartOffscreenApplication(int *argc, char ***argv);

} // namespace tarvo::fuzz
