// The launch of the acoustic calculations: engine inputs, queue file, manager.
#include "ui/acoustique/TCalculAcoustique.h"

void TCalculAcoustique::ButtonOKClick() {}
