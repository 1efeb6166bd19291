#pragma once
// A list of file paths that reads whatever their length: a path wider than the list shows its
// beginning and its file name with its middle elided, and its tooltip gives it whole.
class QListView;

// Each line as wide as the list, following it when the window is resized, so that the list never
// scrolls sideways; a line wider than that is elided in its middle. Hovering a line shows its whole
// text.
void ListeDeChemins(QListView& liste);
