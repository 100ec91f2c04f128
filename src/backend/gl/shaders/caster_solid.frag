// Solid casters write depth only: no texel to fetch, and with no discard the rasteriser
// can test depth before shading.
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
