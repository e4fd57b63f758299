// The 3D engine's render context of the view being drawn, for the work a frame does in each
// player's view step (the world's pre-render update, the planes' models). In that step the
// engine renderer's current node is the view's, but the node's contexts are activated only
// after the step: the engine's current render context is still the one drawn before (the
// previous view's, or the window's), with another camera and other clip planes. Main thread
// only.
#pragma once

class VisRenderContext_cl;

// The current renderer node's reference context; outside a view's step the engine's current
// render context, or the main render context when none is current. Never null.
VisRenderContext_cl* GetViewRenderContext();
