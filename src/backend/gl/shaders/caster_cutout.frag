// Pictures cast the shadow of their opaque texels only.
precision highp float;
in vec2 vUv;
uniform sampler2D uTex;
uniform float uAlphaCut;
out vec4 fragColor;
void main() {
  if (texture(uTex, vUv).a < uAlphaCut) discard;
  fragColor = vec4(1.0);
}
