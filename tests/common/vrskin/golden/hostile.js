// Zevrin Software - VR - Skin
// <version>
// Filename: hostilename.zvsk
// Generated <date>

function rundivoSkin(player,base) {
	player.addVariable('a\'b c', 0, "value \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`", { ignoreInState: 0  });
	player.addVariable('var \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`', 1, 0, { ignoreInState: 0  });
	player.addVariable('b', 2, false, { ignoreInState: 0  });
	var me=this;
	var skin=this;
	var flag=false;
	var hotspotTemplates={};
	var skinKeyPressed = 0;
	this.player=player;
	this.player.vrSkinObj=this;
	this.zvUserdata=player.userdata;
	this.lastSize={ w: -1,h: -1 };
	var basePath="";
	// auto detect base path
	if (base=='?') {
		var scripts = document.getElementsByTagName('script');
		for(var i=0;i<scripts.length;i++) {
			var src=scripts[i].src;
			if (src.indexOf('skin.js')>=0) {
				var p=src.lastIndexOf('/');
				if (p>=0) {
					basePath=src.substr(0,p+1);
				}
			}
		}
	} else
	if (base) {
		basePath=base;
	}
	this.elementMouseDown={};
	this.elementMouseOver={};
	var i;
	var hs,el,els,elo,ela,geometry,material;
	player.setMargins(0,0,0,0);
	
	this.findElements=function(id,regex) {
		var r=[];
		var pat=null;
		if (regex) {
			try { pat=new RegExp(id,''); } catch (e) { return r; }
		}
		if (!me.skinGroup) return r;
		var stack=[];
		stack.push(me.skinGroup);
		while(stack.length>0) {
			var e=stack.pop();
			if (regex) {
				if (pat.test(e.userData.zvId)) r.push(e);
			} else {
				if (e.userData.zvId==id) r.push(e);
			}
			if (e.children.length>0) {
				for(var i=0;i<e.children.length;i++) {
					stack.push(e.children[i]);
				}
			}
		}
		return r;
	}
	
	this.posInSkin=function(el, clonerParent) {
		var curParent=el.parent;
		var pos={x: el.position.x, y: el.position.y};
		while(curParent && curParent!=me.skinGroup) {
			pos.x+=curParent.position.x;
			pos.y+=curParent.position.y;
			if (curParent.parent) {
				curParent=curParent.parent;
			} else {
				curParent=clonerParent;
			}
		}
		return pos;
	}
	
	this._=function(text, params) {
		return player._(text, params);
	}
	this.languageChanged=function() {
		if (!me.skinGroup) return;
		var stack=[];
		stack.push(me.skinGroup);
		while(stack.length>0) {
			var e=stack.pop();
			if (e.userData && e.userData.zvUpdateText) {
				e.userData.zvUpdateText();
			}
			if (e.children.length>0) {
				for(var i=0;i<e.children.length;i++) {
					stack.push(e.children[i]);
				}
			}
		}
	}
	player.addListener('languagechanged', this.languageChanged);
	this.getElementVrPosition = function(el, x, y) {
		var vrPos = {x: 0, y: 0};
		var renderableEl = (el.parent && (el.parent.type == 'Mesh' || el.parent.type == 'Group') && el.parent.userData.width !== undefined);
		switch (el.userData.hanchor) {
		case 0:
			vrPos.x = (renderableEl ? el.parent.position.x : 0) - ((renderableEl ? el.parent.userData.width : 800) / 200.0) + (x / 100.0) + (el.userData.width / 200.0);
			break;
		case 1:
			vrPos.x = (renderableEl ? el.parent.position.x : 0) + (x / 100.0);
			break;
		case 2:
			vrPos.x = (renderableEl ? el.parent.position.x : 0) + ((renderableEl ? el.parent.userData.width : 800) / 200.0) - (x / 100.0) - (el.userData.width / 200.0);
			break;
		}
		switch (el.userData.vanchor) {
		case 0:
			vrPos.y = (renderableEl ? el.parent.position.y : 0) + ((renderableEl ? el.parent.userData.height : 600) / 200.0) - (y / 100.0) - (el.userData.height / 200.0);
			break;
		case 1:
			vrPos.y = (renderableEl ? el.parent.position.y : 0) - (y / 100.0);
			break;
		case 2:
			vrPos.y = (renderableEl ? el.parent.position.y : 0) - ((renderableEl ? el.parent.userData.height : 600) / 200.0) + (y / 100.0) + (el.userData.height / 200.0);
			break;
		}
		vrPos.x += el.userData.curScaleOffX;
		vrPos.y += el.userData.curScaleOffY;
		return vrPos;
	};
	this.addSkin=(function() {
		var hs='';
		this.zvCurrentTime=new Date().getTime();
		var group=player.getSkinGroup();
		if (!group) return;
		if (me.skinGroup) {
			if (group!==me.skinGroup) {
				me.skinGroup.children.slice().forEach(function(o) { group.add(o); });
				me.skinGroup=group;
			}
			return;
		}
		this.skinGroup=group;
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.translateX(-3.5);
		el.translateY(2.9);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'container \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
		el.userData.x = -3.5;
		el.userData.y = 2.9;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.setOpacityInternal = (function(v) {
			if (me._container_script_x_t.material) me._container_script_x_t.material.opacity = v;
			me._container_script_x_t.visible = (v>0 && me._container_script_x_t.userData.visible);
		});
		el.userData.isVisible = function() {
			let vis = me._container_script_x_t.visible
			let parentEl = me._container_script_x_t.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._container_script_x_t.userData.opacity = v;
			v = v * me._container_script_x_t.userData.parentOpacity;
			me._container_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._container_script_x_t.children.length; i++) {
				let child = me._container_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._container_script_x_t.userData.parentOpacity = v;
			v = v * me._container_script_x_t.userData.opacity
			me._container_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._container_script_x_t.children.length; i++) {
				let child = me._container_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._container_script_x_t = el;
		el.userData.zvId="container \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		me._container_script_x_t.userData.zvIsActive = function() {
			let p = me._container_script_x_t.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._container_script_x_t.userData.zvUpdatePosition=function (useTransition) {
		}
		geometry = new THREE.PlaneBufferGeometry(1, 0.2, 5, 5 );
		geometry.name = 'text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_geometry';
		material = new THREE.MeshBasicMaterial( {side : THREE.DoubleSide, transparent : true } ); 
		material.name = 'text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_material';
		el = new THREE.Mesh( geometry, material );
		width = 1;
		height = 0.2;
		borderShape = new THREE.Shape();
		borderShape.moveTo((-width / 2.0) - 0.01 + 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01 - 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01, (-height / 2.0) - 0.01 + 0);
		borderShape.lineTo((-width / 2.0) - 0.01 + 0, (-height / 2.0) - 0.01);
		borderShape.lineTo((-width / 2.0) - 0.01, (height / 2.0) + 0.01 - 0);
		innerShape = new THREE.Path();
		innerShape.moveTo((-width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (-height / 2.0));
		innerShape.lineTo((-width / 2.0), (-height / 2.0));
		borderShape.holes.push(innerShape);
		borderGeometry = new THREE.ShapeGeometry(borderShape);
		borderGeometry.name = 'text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_borderGeometry';
		borderMaterial = new THREE.MeshBasicMaterial( {color: new THREE.Color('rgba(0,0,0,1)').convertSRGBToLinear() , side: THREE.DoubleSide, transparent: true } );
		borderMaterial.name = 'text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_borderMaterial';
		el.userData.border = new THREE.Mesh( borderGeometry, borderMaterial );
		el.userData.border.name = 'text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_borderMesh';
		el.add(el.userData.border);
		el.userData.backgroundColorAlpha = 1;
		el.userData.borderColorAlpha = 1;
		el.userData.setOpacityInternal = function(v) {
			me._text_script_x_t.material.opacity = v;
			if (me._text_script_x_t.userData.hasScrollbar) {
				me._text_script_x_t.userData.scrollbar.material.opacity = v;
				me._text_script_x_t.userData.scrollbarBg.material.opacity = v;
			}
			me._text_script_x_t.userData.border.material.opacity = v * me._text_script_x_t.userData.borderColorAlpha;
			if (me._text_script_x_t.userData.zvSubElement) {
				me._text_script_x_t.userData.zvSubElement.material.opacity = v
				me._text_script_x_t.userData.zvSubElement.visible = (v>0 && me._text_script_x_t.userData.visible);
			}
			me._text_script_x_t.visible = (v>0 && me._text_script_x_t.userData.visible);
		}
		el.userData.setBackgroundColor = function(v) {
			me._text_script_x_t.material.color = v;
		}
		el.userData.setBackgroundColorAlpha = function(v) {
			me._text_script_x_t.userData.backgroundColorAlpha = v;
			me._text_script_x_t.userData.setOpacity(me._text_script_x_t.userData.opacity);
		}
		el.userData.setBorderColor = function(v) {
			me._text_script_x_t.userData.border.material.color = v;
		}
		el.userData.setBorderColorAlpha = function(v) {
			me._text_script_x_t.userData.borderColorAlpha = v;
			me._text_script_x_t.userData.setOpacity(me._text_script_x_t.userData.opacity);
		}
		el.translateX(0.01);
		el.translateY(-0.01);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
		el.userData.x = 0.01;
		el.userData.y = -0.01;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.020);
		el.renderOrder = 2;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.isVisible = function() {
			let vis = me._text_script_x_t.visible
			let parentEl = me._text_script_x_t.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._text_script_x_t.userData.opacity = v;
			v = v * me._text_script_x_t.userData.parentOpacity;
			me._text_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._text_script_x_t.children.length; i++) {
				let child = me._text_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._text_script_x_t.userData.parentOpacity = v;
			v = v * me._text_script_x_t.userData.opacity
			me._text_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._text_script_x_t.children.length; i++) {
				let child = me._text_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._text_script_x_t = el;
		el.userData.textLines = [];
		el.userData.backgroundColor = new THREE.Color(1, 1, 1);
		el.userData.textColor = new THREE.Color(0, 0, 0);
		el.userData.textColorAlpha = 1;
		var canvas = document.createElement('canvas');
		canvas.width = 100;
		canvas.height = 20;
		el.userData.textCanvas = canvas;
		el.userData.textCanvasContext = canvas.getContext('2d');
		el.userData.zvStripTags = function(text) {
			var doc = new DOMParser().parseFromString(text, 'text/html');
			return doc.body.textContent || '';
		};
		el.userData.zvWrapText = function(scrollbar) {
			me._text_script_x_t.userData.totalHeight = 3;
			me._text_script_x_t.userData.textLines = [];
			var ctx = me._text_script_x_t.userData.textCanvasContext;
			var words = [];
			var tmpText = String(me._text_script_x_t.userData.zvText);
			var whiteSpaceIndex = tmpText.search(/[\s]/);
			while (whiteSpaceIndex != -1) {
				words.push(tmpText.substr(0, whiteSpaceIndex));
				if (tmpText.charAt(whiteSpaceIndex) == '\n') words.push('\n');
				tmpText = tmpText.substr(whiteSpaceIndex + 1);
				whiteSpaceIndex = tmpText.search(/[\s]/);
			}
			words.push(tmpText);
			var line = '';
			for (var i = 0; i < words.length; i++) {
				if (words[i] == '\n') {
					me._text_script_x_t.userData.textLines.push(line);
					line = '';
					me._text_script_x_t.userData.totalHeight += me._text_script_x_t.userData.lineHeight;
					continue;
				}
				var testLine = (line == '') ? words[i] : line + ' ' + words[i];
				var metrics = ctx.measureText(testLine);
				var testWidth = metrics.width;
				if (testWidth > me._text_script_x_t.userData.width - 0 - (scrollbar ? 25 : 0) && i > 0 && line != '') {
					me._text_script_x_t.userData.textLines.push(line);
					line = words[i];
					me._text_script_x_t.userData.totalHeight += me._text_script_x_t.userData.lineHeight;
				} else {
					line = testLine;
				}
			}
			me._text_script_x_t.userData.textLines.push(line);
			me._text_script_x_t.userData.totalHeight += me._text_script_x_t.userData.lineHeight;
		};
		el.userData.zvPaintCanvasText = function() {
			var el = me._text_script_x_t;
			var canv = me._text_script_x_t.userData.textCanvas;
			var ctx = me._text_script_x_t.userData.textCanvasContext;
			ctx.clearRect(0, 0, canv.width, canv.height);
			ctx.fillStyle = 'rgba(' + me._text_script_x_t.userData.backgroundColor.r * 255 + ', ' + me._text_script_x_t.userData.backgroundColor.g * 255 + ', ' + me._text_script_x_t.userData.backgroundColor.b * 255 + ', ' + me._text_script_x_t.userData.backgroundColorAlpha + ')';
			ctx.fillRect(0, 0, canv.width, canv.height);
			ctx.fillStyle = 'rgba(' + me._text_script_x_t.userData.textColor.r * 255 + ', ' + me._text_script_x_t.userData.textColor.g * 255 + ', ' + me._text_script_x_t.userData.textColor.b * 255 + ', ' + me._text_script_x_t.userData.textColorAlpha + ')';
			ctx.textBaseline = 'top';
			var x = (me._text_script_x_t.userData.boxWidth - (me._text_script_x_t.userData.hasScrollbar ? 25 : 0)) / 2;
			ctx.textAlign = 'center';
			var y = 3;
			for (var i = 0; i < me._text_script_x_t.userData.textLines.length; i++) {
				var curTextLine = me._text_script_x_t.userData.textLines[i];
				ctx.fillText(curTextLine, x, y);
				y += me._text_script_x_t.userData.lineHeight;
			}
			var textTexture = new THREE.CanvasTexture(canv);
			textTexture.name = 'text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_texture';
			textTexture.minFilter = THREE.LinearFilter;
			textTexture.encoding = THREE.sRGBEncoding;
			textTexture.wrapS = THREE.ClampToEdgeWrapping;
			textTexture.wrapT = THREE.ClampToEdgeWrapping;
			if (me._text_script_x_t.material.map) {
				me._text_script_x_t.material.map.dispose();
			}
			me._text_script_x_t.material.map = textTexture;
			me._text_script_x_t.material.needsUpdate = true;
		};
		el.userData.zvRenderText = function() {
			['scrollbarBg', 'scrollbar', 'scrollbarPageDown', 'scrollbarPageUp'].forEach(function(k) {
				var o = me._text_script_x_t.userData[k];
				if (o) {
					me._text_script_x_t.remove(o);
					o.geometry.dispose();
					o.material.dispose();
					me._text_script_x_t.userData[k] = null;
				}
			});
			var canv = me._text_script_x_t.userData.textCanvas;
			var ctx = me._text_script_x_t.userData.textCanvasContext;
			ctx.font = '14px Verdana, sans-serif';
			me._text_script_x_t.userData.lineHeight = 16.8;
			me._text_script_x_t.userData.textLines = [me._text_script_x_t.userData.zvText];
			me._text_script_x_t.userData.totalHeight = 3 + me._text_script_x_t.userData.lineHeight;
			me._text_script_x_t.userData.boxWidth = me._text_script_x_t.userData.width;
			me._text_script_x_t.userData.boxHeight = me._text_script_x_t.userData.height;
			me._text_script_x_t.userData.hasScrollbar = false;
			canv.width = me._text_script_x_t.userData.boxWidth;
			canv.height = me._text_script_x_t.userData.boxHeight;
			ctx.font = '14px Verdana, sans-serif';
			me._text_script_x_t.userData.zvPaintCanvasText();
		};
		me._text_script_x_t.userData.zvUpdateText=function(force) {
			var params = [];
			var hs = player._("text", params);
			if (hs!=this.zvTextSource || force) {
				this.zvTextSource=hs;
				this.zvText=me._text_script_x_t.userData.zvStripTags(hs);
				this.zvRenderText();
			}
		}
		me._text_script_x_t.userData.zvUpdateText();
		el.userData.setBackgroundColor = function(v) {
			me._text_script_x_t.userData.backgroundColor = v;
		};
		el.userData.setBackgroundColorAlpha = function(v) {
			me._text_script_x_t.userData.backgroundColorAlpha = v;
		};
		el.userData.setTextColor = function(v) {
			me._text_script_x_t.userData.textColor = v;
		};
		el.userData.setTextColorAlpha = function(v) {
			me._text_script_x_t.userData.textColorAlpha = v;
		};
		el.userData.zvId="text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		me._text_script_x_t.userData.zvIsActive = function() {
			let p = me._text_script_x_t.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._text_script_x_t.userData.zvUpdatePosition=function (useTransition) {
		}
		me._container_script_x_t.add(me._text_script_x_t);
		me.skinGroup.add(me._container_script_x_t);
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.translateX(-3.5);
		el.translateY(2.9);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'cloner \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
		el.userData.x = -3.5;
		el.userData.y = 2.9;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.020);
		el.renderOrder = 2;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.setOpacityInternal = (function(v) {
			if (me._cloner_script_x_t.material) me._cloner_script_x_t.material.opacity = v;
			me._cloner_script_x_t.visible = (v>0 && me._cloner_script_x_t.userData.visible);
		});
		el.userData.isVisible = function() {
			let vis = me._cloner_script_x_t.visible
			let parentEl = me._cloner_script_x_t.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._cloner_script_x_t.userData.opacity = v;
			v = v * me._cloner_script_x_t.userData.parentOpacity;
			me._cloner_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._cloner_script_x_t.children.length; i++) {
				let child = me._cloner_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._cloner_script_x_t.userData.parentOpacity = v;
			v = v * me._cloner_script_x_t.userData.opacity
			me._cloner_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._cloner_script_x_t.children.length; i++) {
				let child = me._cloner_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._cloner_script_x_t = el;
		el.userData.zvId="cloner \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		me._cloner_script_x_t.userData.zvIsActive = function() {
			let p = me._cloner_script_x_t.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._cloner_script_x_t.userData.zvUpdatePosition=function (useTransition) {
		}
		me.skinGroup.add(me._cloner_script_x_t);
		me._cloner_script_x_t.userData.zvInstances=[];
		me._container_script_x_t.userData.setOpacity(1.00);
		me._text_script_x_t.userData.setOpacity(1.00);
		me._cloner_script_x_t.userData.setOpacity(1.00);
	});
	this.removeSkin=function() {
	};
	function SkinCloner_cloner_script_x_t_Class(nodeId, parentScope, zvParent, parameter) {
		var me=this;
		me.parentScope=parentScope;
		me.zvParent=zvParent;
		me.findElements=skin.findElements;
		me.zvIndex=parameter.index;
		me.zvNodeId=nodeId;
		me.zvTitle=parameter.title;
		me.zvUserdata=skin.player.getNodeUserdata(me.zvNodeId);
		me.zvUserdata.nodeId=me.zvNodeId;
		me.elementMouseDown={};
		me.elementMouseOver={};
			me.__obj = new THREE.Group;
			me.__obj.name = 'cloner \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_subElement';
			me.__obj.position.x = parameter.left;
			me.__obj.position.y = parameter.top;
			me.__obj.userData.zvIsActive = function() {
				return player.getCurrentNode()==me.zvNodeId;
			}
			me.__obj.userData.zvElementNodeId=function() {
				return me.zvNodeId;
			}
		geometry = new THREE.PlaneBufferGeometry(1, 0.2, 5, 5 );
		geometry.name = 'clone text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_geometry';
		material = new THREE.MeshBasicMaterial( {side : THREE.DoubleSide, transparent : true } ); 
		material.name = 'clone text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_material';
		el = new THREE.Mesh( geometry, material );
		width = 1;
		height = 0.2;
		borderShape = new THREE.Shape();
		borderShape.moveTo((-width / 2.0) - 0.01 + 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01 - 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01, (-height / 2.0) - 0.01 + 0);
		borderShape.lineTo((-width / 2.0) - 0.01 + 0, (-height / 2.0) - 0.01);
		borderShape.lineTo((-width / 2.0) - 0.01, (height / 2.0) + 0.01 - 0);
		innerShape = new THREE.Path();
		innerShape.moveTo((-width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (-height / 2.0));
		innerShape.lineTo((-width / 2.0), (-height / 2.0));
		borderShape.holes.push(innerShape);
		borderGeometry = new THREE.ShapeGeometry(borderShape);
		borderGeometry.name = 'clone text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_borderGeometry';
		borderMaterial = new THREE.MeshBasicMaterial( {color: new THREE.Color('rgba(0,0,0,1)').convertSRGBToLinear() , side: THREE.DoubleSide, transparent: true } );
		borderMaterial.name = 'clone text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_borderMaterial';
		el.userData.border = new THREE.Mesh( borderGeometry, borderMaterial );
		el.userData.border.name = 'clone text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_borderMesh';
		el.add(el.userData.border);
		el.userData.backgroundColorAlpha = 1;
		el.userData.borderColorAlpha = 1;
		el.userData.setOpacityInternal = function(v) {
			me._clone_text_script_x_t.material.opacity = v;
			if (me._clone_text_script_x_t.userData.hasScrollbar) {
				me._clone_text_script_x_t.userData.scrollbar.material.opacity = v;
				me._clone_text_script_x_t.userData.scrollbarBg.material.opacity = v;
			}
			me._clone_text_script_x_t.userData.border.material.opacity = v * me._clone_text_script_x_t.userData.borderColorAlpha;
			if (me._clone_text_script_x_t.userData.zvSubElement) {
				me._clone_text_script_x_t.userData.zvSubElement.material.opacity = v
				me._clone_text_script_x_t.userData.zvSubElement.visible = (v>0 && me._clone_text_script_x_t.userData.visible);
			}
			me._clone_text_script_x_t.visible = (v>0 && me._clone_text_script_x_t.userData.visible);
		}
		el.userData.setBackgroundColor = function(v) {
			me._clone_text_script_x_t.material.color = v;
		}
		el.userData.setBackgroundColorAlpha = function(v) {
			me._clone_text_script_x_t.userData.backgroundColorAlpha = v;
			me._clone_text_script_x_t.userData.setOpacity(me._clone_text_script_x_t.userData.opacity);
		}
		el.userData.setBorderColor = function(v) {
			me._clone_text_script_x_t.userData.border.material.color = v;
		}
		el.userData.setBorderColorAlpha = function(v) {
			me._clone_text_script_x_t.userData.borderColorAlpha = v;
			me._clone_text_script_x_t.userData.setOpacity(me._clone_text_script_x_t.userData.opacity);
		}
		el.translateX(0.01);
		el.translateY(-0.01);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'clone text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
		el.userData.x = 0.01;
		el.userData.y = -0.01;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.isVisible = function() {
			let vis = me._clone_text_script_x_t.visible
			let parentEl = me._clone_text_script_x_t.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._clone_text_script_x_t.userData.opacity = v;
			v = v * me._clone_text_script_x_t.userData.parentOpacity;
			me._clone_text_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._clone_text_script_x_t.children.length; i++) {
				let child = me._clone_text_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._clone_text_script_x_t.userData.parentOpacity = v;
			v = v * me._clone_text_script_x_t.userData.opacity
			me._clone_text_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._clone_text_script_x_t.children.length; i++) {
				let child = me._clone_text_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._clone_text_script_x_t = el;
		el.userData.textLines = [];
		el.userData.backgroundColor = new THREE.Color(1, 1, 1);
		el.userData.textColor = new THREE.Color(0, 0, 0);
		el.userData.textColorAlpha = 1;
		var canvas = document.createElement('canvas');
		canvas.width = 100;
		canvas.height = 20;
		el.userData.textCanvas = canvas;
		el.userData.textCanvasContext = canvas.getContext('2d');
		el.userData.zvStripTags = function(text) {
			var doc = new DOMParser().parseFromString(text, 'text/html');
			return doc.body.textContent || '';
		};
		el.userData.zvWrapText = function(scrollbar) {
			me._clone_text_script_x_t.userData.totalHeight = 3;
			me._clone_text_script_x_t.userData.textLines = [];
			var ctx = me._clone_text_script_x_t.userData.textCanvasContext;
			var words = [];
			var tmpText = String(me._clone_text_script_x_t.userData.zvText);
			var whiteSpaceIndex = tmpText.search(/[\s]/);
			while (whiteSpaceIndex != -1) {
				words.push(tmpText.substr(0, whiteSpaceIndex));
				if (tmpText.charAt(whiteSpaceIndex) == '\n') words.push('\n');
				tmpText = tmpText.substr(whiteSpaceIndex + 1);
				whiteSpaceIndex = tmpText.search(/[\s]/);
			}
			words.push(tmpText);
			var line = '';
			for (var i = 0; i < words.length; i++) {
				if (words[i] == '\n') {
					me._clone_text_script_x_t.userData.textLines.push(line);
					line = '';
					me._clone_text_script_x_t.userData.totalHeight += me._clone_text_script_x_t.userData.lineHeight;
					continue;
				}
				var testLine = (line == '') ? words[i] : line + ' ' + words[i];
				var metrics = ctx.measureText(testLine);
				var testWidth = metrics.width;
				if (testWidth > me._clone_text_script_x_t.userData.width - 0 - (scrollbar ? 25 : 0) && i > 0 && line != '') {
					me._clone_text_script_x_t.userData.textLines.push(line);
					line = words[i];
					me._clone_text_script_x_t.userData.totalHeight += me._clone_text_script_x_t.userData.lineHeight;
				} else {
					line = testLine;
				}
			}
			me._clone_text_script_x_t.userData.textLines.push(line);
			me._clone_text_script_x_t.userData.totalHeight += me._clone_text_script_x_t.userData.lineHeight;
		};
		el.userData.zvPaintCanvasText = function() {
			var el = me._clone_text_script_x_t;
			var canv = me._clone_text_script_x_t.userData.textCanvas;
			var ctx = me._clone_text_script_x_t.userData.textCanvasContext;
			ctx.clearRect(0, 0, canv.width, canv.height);
			ctx.fillStyle = 'rgba(' + me._clone_text_script_x_t.userData.backgroundColor.r * 255 + ', ' + me._clone_text_script_x_t.userData.backgroundColor.g * 255 + ', ' + me._clone_text_script_x_t.userData.backgroundColor.b * 255 + ', ' + me._clone_text_script_x_t.userData.backgroundColorAlpha + ')';
			ctx.fillRect(0, 0, canv.width, canv.height);
			ctx.fillStyle = 'rgba(' + me._clone_text_script_x_t.userData.textColor.r * 255 + ', ' + me._clone_text_script_x_t.userData.textColor.g * 255 + ', ' + me._clone_text_script_x_t.userData.textColor.b * 255 + ', ' + me._clone_text_script_x_t.userData.textColorAlpha + ')';
			ctx.textBaseline = 'top';
			var x = (me._clone_text_script_x_t.userData.boxWidth - (me._clone_text_script_x_t.userData.hasScrollbar ? 25 : 0)) / 2;
			ctx.textAlign = 'center';
			var y = 3;
			for (var i = 0; i < me._clone_text_script_x_t.userData.textLines.length; i++) {
				var curTextLine = me._clone_text_script_x_t.userData.textLines[i];
				ctx.fillText(curTextLine, x, y);
				y += me._clone_text_script_x_t.userData.lineHeight;
			}
			var textTexture = new THREE.CanvasTexture(canv);
			textTexture.name = 'clone text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`_texture';
			textTexture.minFilter = THREE.LinearFilter;
			textTexture.encoding = THREE.sRGBEncoding;
			textTexture.wrapS = THREE.ClampToEdgeWrapping;
			textTexture.wrapT = THREE.ClampToEdgeWrapping;
			if (me._clone_text_script_x_t.material.map) {
				me._clone_text_script_x_t.material.map.dispose();
			}
			me._clone_text_script_x_t.material.map = textTexture;
			me._clone_text_script_x_t.material.needsUpdate = true;
		};
		el.userData.zvRenderText = function() {
			['scrollbarBg', 'scrollbar', 'scrollbarPageDown', 'scrollbarPageUp'].forEach(function(k) {
				var o = me._clone_text_script_x_t.userData[k];
				if (o) {
					me._clone_text_script_x_t.remove(o);
					o.geometry.dispose();
					o.material.dispose();
					me._clone_text_script_x_t.userData[k] = null;
				}
			});
			var canv = me._clone_text_script_x_t.userData.textCanvas;
			var ctx = me._clone_text_script_x_t.userData.textCanvasContext;
			ctx.font = '14px Verdana, sans-serif';
			me._clone_text_script_x_t.userData.lineHeight = 16.8;
			me._clone_text_script_x_t.userData.textLines = [me._clone_text_script_x_t.userData.zvText];
			me._clone_text_script_x_t.userData.totalHeight = 3 + me._clone_text_script_x_t.userData.lineHeight;
			me._clone_text_script_x_t.userData.boxWidth = me._clone_text_script_x_t.userData.width;
			me._clone_text_script_x_t.userData.boxHeight = me._clone_text_script_x_t.userData.height;
			me._clone_text_script_x_t.userData.hasScrollbar = false;
			canv.width = me._clone_text_script_x_t.userData.boxWidth;
			canv.height = me._clone_text_script_x_t.userData.boxHeight;
			ctx.font = '14px Verdana, sans-serif';
			me._clone_text_script_x_t.userData.zvPaintCanvasText();
		};
		me._clone_text_script_x_t.userData.zvUpdateText=function(force) {
			var params = [];
			var hs = player._("text", params);
			if (hs!=this.zvTextSource || force) {
				this.zvTextSource=hs;
				this.zvText=me._clone_text_script_x_t.userData.zvStripTags(hs);
				this.zvRenderText();
			}
		}
		me._clone_text_script_x_t.userData.zvUpdateText();
		el.userData.setBackgroundColor = function(v) {
			me._clone_text_script_x_t.userData.backgroundColor = v;
		};
		el.userData.setBackgroundColorAlpha = function(v) {
			me._clone_text_script_x_t.userData.backgroundColorAlpha = v;
		};
		el.userData.setTextColor = function(v) {
			me._clone_text_script_x_t.userData.textColor = v;
		};
		el.userData.setTextColorAlpha = function(v) {
			me._clone_text_script_x_t.userData.textColorAlpha = v;
		};
		el.userData.zvId="clone text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		me._clone_text_script_x_t.userData.zvIsActive = function() {
			let p = me._clone_text_script_x_t.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._clone_text_script_x_t.userData.zvUpdatePosition=function (useTransition) {
		}
		me.__obj.add(me._clone_text_script_x_t);
		me._clone_text_script_x_t.userData.setOpacity(1.00);
	};
	function SkinHotspotClass_template_script_x_t(parentScope,hotspot) {
		var me=this;
		var flag=false;
		var hs='';
		me.parentScope=parentScope;
		me.hotspot=hotspot;
		var nodeId=String(hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvUserdata=skin.player.getNodeUserdata(nodeId);
		me.zvUserdata.nodeId=nodeId;
		me.elementMouseDown={};
		me.elementMouseOver={};
		me.findElements=function(id,regex) {
			return skin.findElements(id,regex);
		}
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.name = 'template \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
		el.userData.x = -4;
		el.userData.y = 3;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.isVisible = function() {
			let vis = me._template_script_x_t.visible
			let parentEl = me._template_script_x_t.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._template_script_x_t.userData.opacity = v;
			v = v * me._template_script_x_t.userData.parentOpacity;
			me._template_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._template_script_x_t.children.length; i++) {
				let child = me._template_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._template_script_x_t.userData.parentOpacity = v;
			v = v * me._template_script_x_t.userData.opacity
			me._template_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._template_script_x_t.children.length; i++) {
				let child = me._template_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._template_script_x_t = el;
		el.userData.zvId="template \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		me._template_script_x_t.userData.zvIsActive = function() {
			return me._template_script_x_t.userData.zvElementNodeId()==player.getCurrentNode();
		}
		el.userData.zvElementNodeId=function() {
			if (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }
				return me.hotspot.url.substr(1, me.hotspot.url.length - 2);
			} else {
				if ((this.parentNode) && (this.parentNode.userData.zvElementNodeId)) {
					return this.parentNode.userData.zvElementNodeId();
				} else {
					return player.getCurrentNode();
				}
			}
		}
		me._template_script_x_t.userData.onclick=function (e) {
			player.triggerEvent('hsproxyclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._template_script_x_t.userData.ondblclick=function (e) {
			player.triggerEvent('hsproxydblclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._template_script_x_t.userData.onmouseenter=function (e) {
			player.setActiveHotspot(me.hotspot);
			me.elementMouseOver['template_script_x_t']=true;
			player.triggerEvent('hsproxyover', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._template_script_x_t.userData.onmouseleave=function (e) {
			player.setActiveHotspot(null);
			me.elementMouseOver['template_script_x_t']=false;
			player.triggerEvent('hsproxyout', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._template_script_x_t.userData.zvUpdatePosition=function (useTransition) {
		}
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.translateX(0.5);
		el.translateY(-0.1);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'in template \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
		el.userData.x = 0.5;
		el.userData.y = -0.1;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.setOpacityInternal = (function(v) {
			if (me._in_template_script_x_t.material) me._in_template_script_x_t.material.opacity = v;
			me._in_template_script_x_t.visible = (v>0 && me._in_template_script_x_t.userData.visible);
		});
		el.userData.isVisible = function() {
			let vis = me._in_template_script_x_t.visible
			let parentEl = me._in_template_script_x_t.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._in_template_script_x_t.userData.opacity = v;
			v = v * me._in_template_script_x_t.userData.parentOpacity;
			me._in_template_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._in_template_script_x_t.children.length; i++) {
				let child = me._in_template_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._in_template_script_x_t.userData.parentOpacity = v;
			v = v * me._in_template_script_x_t.userData.opacity
			me._in_template_script_x_t.userData.setOpacityInternal(v);
			for (let i = 0; i < me._in_template_script_x_t.children.length; i++) {
				let child = me._in_template_script_x_t.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._in_template_script_x_t = el;
		el.userData.zvId="in template \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		me._in_template_script_x_t.userData.zvIsActive = function() {
			let p = me._in_template_script_x_t.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._in_template_script_x_t.userData.zvUpdatePosition=function (useTransition) {
		}
		me._template_script_x_t.add(me._in_template_script_x_t);
		me._template_script_x_t.userData.setOpacity(1.00);
		me.elementMouseOver['template_script_x_t']=false;
		me._in_template_script_x_t.userData.setOpacity(1.00);
			me.__obj = me._template_script_x_t;
			me.__obj.userData.hotspot = hotspot;
			me.__obj.userData.fromSkin = true;
	};
	me.addSkinHotspot=function(hotspot) {
		var hsinst = null;
		if (hotspot.skinid=='template \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`') {
			hotspot.skinid = 'template \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
			hsinst = new SkinHotspotClass_template_script_x_t(me, hotspot);
			if (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {
				hotspotTemplates[hotspot.skinid] = [];
			}
			hotspotTemplates[hotspot.skinid].push(hsinst);
		}
		return (hsinst ? hsinst.__obj : null);
	}
	me.removeSkinHotspots=function() {
		hotspotTemplates = {};
	}
	player.addListener('changenode', function() {
		me.zvUserdata=player.userdata;
	});
	me.skinTimerEvent=function() {
		if (!player.isInVR() || !me.skinGroup) return;
		me.zvCurrentTime=new Date().getTime();
	};
	player.addListener('timer', me.skinTimerEvent);
	player.addListener('entervr', function() { me.addSkin(); player.triggerEvent('changenode'); });
	player.addListener('exitvr', function() { me.removeSkin(); });
	me.skinTimerEvent();
};