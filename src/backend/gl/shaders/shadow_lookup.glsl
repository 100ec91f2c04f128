// The light that reaches a point of the shadow map: 0 in shadow, 1 in full light. The
// map's outermost texels stay clear, so that a lookup outside it is lit without a test
// of its own.
precision highp sampler2DShadow;
uniform sampler2DShadow uShadow;
uniform float uShadowOn;
float shadowAt(vec3 coord) { return texture(uShadow, coord); }
// For programs that draw with and without shadows alike.
float sunlitAt(vec3 coord) { return uShadowOn > 0.5 ? shadowAt(coord) : 1.0; }
